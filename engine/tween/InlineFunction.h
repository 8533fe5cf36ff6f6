#pragma once
// InlineFunction: a move-only callable with inline storage, for tween callbacks, getters and setters.
// Design notes:
// - A callable of up to Capacity bytes that is nothrow-movable lives inside the object, so giving a tween
//   a callback that captures `this` and a Ref or two allocates nothing. Larger captures go to the heap
//   (once, when the callback is given), never per call.
// - Move-only: tweens own their callbacks and hand them over by move; nothing is copied per frame.
// - An empty std::function or a null function pointer makes an empty InlineFunction.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ks {

template <class Signature, std::size_t Capacity = 40>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    // An empty function.
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Wraps any callable taking Args and returning R.
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;  // a null function pointer or an empty std::function
        }
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            D* heap = new D(std::forward<F>(f));
            ::new (static_cast<void*>(storage_)) D*(heap);
            ops_ = &kHeapOps<D>;
        }
    }

    // Takes the other's callable; the other becomes empty.
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    // Calls the wrapped callable; it must not be empty.
    R operator()(Args... args) { return ops_->invoke(storage_, std::forward<Args>(args)...); }
    explicit operator bool() const { return ops_ != nullptr; }
    // Destroys the wrapped callable.
    void Reset() {
        if (ops_) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }
    // True when the callable lives in the inline buffer (or there is none): no heap block is held.
    bool IsInline() const { return !ops_ || ops_->isInline; }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* dst, void* src) noexcept;
        void (*destroy)(void*) noexcept;
        bool isInline;
    };

    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= Capacity &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* p, Args&&... args) -> R { return (*static_cast<D*>(p))(std::forward<Args>(args)...); },
        [](void* dst, void* src) noexcept {
            D* from = static_cast<D*>(src);
            ::new (dst) D(std::move(*from));
            from->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
        true,
    };
    template <class D>
    static constexpr Ops kHeapOps{
        [](void* p, Args&&... args) -> R { return (**static_cast<D**>(p))(std::forward<Args>(args)...); },
        [](void* dst, void* src) noexcept { ::new (dst) D*(*static_cast<D**>(src)); },
        [](void* p) noexcept { delete *static_cast<D**>(p); },
        false,
    };

    void MoveFrom(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

// A tween's start, update and completion callbacks, and a sequence's callback steps: room for a Ref and
// a std::function (a mover's arrival callback), so that those stay inline too.
using TweenCallback = InlineFunction<void(), 48>;

}  // namespace ks
