#include "engine/physics/detail/RoundedBoxContact.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/physics/detail/BulletConvert.h"

namespace ks::physics_detail {
namespace {

// Below this squared distance the segment counts as touching the box: the nearest points no longer give
// a direction.
constexpr float kTouching = 1e-10f;
// Clipped ends closer than this (metres) give one contact, not two: a sphere has one.
constexpr float kSamePoint = 1e-4f;

float SquaredDistance(const btVector3& p, const btVector3& h) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float out = std::max(std::fabs(p[i]) - h[i], 0.0f);
        sum += out * out;
    }
    return sum;
}

btVector3 Clamp(const btVector3& p, const btVector3& h) {
    return {std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
            std::clamp(p.z(), -h.z(), h.z())};
}

// The parameter in [0, 1] of the segment point nearest the box. The squared distance is convex and
// quadratic between the parameters where a coordinate crosses a face plane, so each piece is minimised
// in closed form.
float NearestParameter(const btVector3& a, const btVector3& d, const btVector3& h) {
    float breaks[8] = {0.0f, 1.0f};  // 1 stays last: every break lies below it
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (const float side : {-h[i], h[i]}) {
            const float t = (side - a[i]) / d[i];
            if (!(t > 0.0f && t < 1.0f)) continue;
            int k = n++;  // kept in order as they come: at most eight
            for (; breaks[k - 1] > t; --k) breaks[k] = breaks[k - 1];
            breaks[k] = t;
        }
    }
    float best = 0.0f;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        const float lo = breaks[k];
        const float hi = breaks[k + 1];
        const float mid = 0.5f * (lo + hi);
        float slope = 0.0f;
        float curvature = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float p = a[i] + mid * d[i];
            if (std::fabs(p) <= h[i]) continue;
            slope += d[i] * (a[i] - std::copysign(h[i], p));
            curvature += d[i] * d[i];
        }
        const float t = curvature > 0.0f ? std::clamp(-slope / curvature, lo, hi) : lo;
        const float distance = SquaredDistance(a + t * d, h);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = t;
        }
    }
    return best;
}

void Add(BoxContacts& out, const btVector3& point, const btVector3& normal, float depth, float maxDistance) {
    if (depth > maxDistance || out.count == 2) return;
    out.points[out.count++] = {ToKs(point), ToKs(normal), depth};
}

// Contacts on the face whose outward normal is `sign` along `axis`: the ends of the part of the segment
// over the face, each at its own height above it.
void FaceContacts(BoxContacts& out, const btVector3& a, const btVector3& d, float radius, const btVector3& h,
                  int axis, float sign, float maxDistance) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (int j = 0; j < 3; ++j) {
        if (j == axis) continue;
        if (std::fabs(d[j]) < 1e-12f) {
            if (std::fabs(a[j]) > h[j]) t1 = -1.0f;
            continue;
        }
        const float u = (-h[j] - a[j]) / d[j];
        const float v = (h[j] - a[j]) / d[j];
        t0 = std::max(t0, std::min(u, v));
        t1 = std::min(t1, std::max(u, v));
    }
    if (t0 > t1) {  // no part lies over the face: the nearest point alone
        t0 = t1 = std::clamp(NearestParameter(a, d, h), 0.0f, 1.0f);
    }
    btVector3 normal(0.0f, 0.0f, 0.0f);
    normal[axis] = sign;
    const int ends = (t1 - t0) * d.length() > kSamePoint ? 2 : 1;
    for (int e = 0; e < ends; ++e) {
        const float t = e == 0 ? t0 : t1;
        btVector3 point = Clamp(a + t * d, h);
        const float height = sign * (a[axis] + t * d[axis]) - h[axis];
        point[axis] = sign * h[axis];
        Add(out, point, normal, height - radius, maxDistance);
    }
}

// The nearest points of segments p..p+u and q..q+v, as parameters in [0, 1].
void NearestOnSegments(const btVector3& p, const btVector3& u, const btVector3& q, const btVector3& v,
                       float& s, float& t) {
    const btVector3 r = p - q;
    const float a = u.dot(u);
    const float e = v.dot(v);
    const float f = v.dot(r);
    const float c = u.dot(r);
    const float b = u.dot(v);
    const float denominator = a * e - b * b;
    s = denominator > 1e-12f ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    if (t < 0.0f || t > 1.0f) {
        t = std::clamp(t, 0.0f, 1.0f);
        s = a > 1e-12f ? std::clamp((b * t - c) / a, 0.0f, 1.0f) : 0.0f;
    }
}

// Overlapping: the least separating axis among the face normals and segment x edge directions.
void OverlapContacts(BoxContacts& out, const btVector3& a, const btVector3& d, float radius,
                     const btVector3& h, float maxDistance) {
    const btVector3 centre = a + 0.5f * d;
    float least = std::numeric_limits<float>::infinity();
    btVector3 bestAxis(0.0f, 1.0f, 0.0f);
    int bestFace = -1;
    auto consider = [&](const btVector3& axis, int face) {
        const float reach = h.x() * std::fabs(axis.x()) + h.y() * std::fabs(axis.y()) +
                            h.z() * std::fabs(axis.z()) + 0.5f * std::fabs(d.dot(axis)) + radius;
        const float overlap = reach - std::fabs(centre.dot(axis));
        if (overlap < least) {
            least = overlap;
            bestAxis = centre.dot(axis) < 0.0f ? -axis : axis;
            bestFace = face;
        }
    };
    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0.0f, 0.0f, 0.0f);
        axis[i] = 1.0f;
        consider(axis, i);
    }
    const float segment2 = d.length2();
    for (int j = 0; j < 3; ++j) {
        btVector3 edge(0.0f, 0.0f, 0.0f);
        edge[j] = 1.0f;
        const btVector3 cross = d.cross(edge);
        // Nearly parallel to an edge, the cross product has no reliable direction (and a face axis covers
        // it).
        if (cross.length2() > 1e-6f * segment2) consider(cross.normalized(), -1 - j);
    }
    if (bestFace >= 0) {
        FaceContacts(out, a, d, radius, h, bestFace, bestAxis[bestFace] < 0.0f ? -1.0f : 1.0f, maxDistance);
        return;
    }
    // An edge of the box along `edgeAxis`, on the side the axis points to.
    const int edgeAxis = -1 - bestFace;
    btVector3 start;
    for (int i = 0; i < 3; ++i) start[i] = bestAxis[i] < 0.0f ? -h[i] : h[i];
    start[edgeAxis] = -h[edgeAxis];
    btVector3 along(0.0f, 0.0f, 0.0f);
    along[edgeAxis] = 2.0f * h[edgeAxis];
    float s = 0.0f;
    float t = 0.0f;
    NearestOnSegments(a, d, start, along, s, t);
    Add(out, start + t * along, bestAxis, -least, maxDistance);
}

}  // namespace

BoxContacts RoundedSegmentBoxContacts(const Vector3& from, const Vector3& to, float radius,
                                      const Vector3& half, float maxDistance) {
    BoxContacts out;
    const btVector3 a = ToBt(from);
    const btVector3 b = ToBt(to);
    const btVector3 halfExtents = ToBt(half);
    const btVector3 d = b - a;
    const float t = NearestParameter(a, d, halfExtents);
    const btVector3 nearest = a + t * d;
    const float squared = SquaredDistance(nearest, halfExtents);
    if (squared <= kTouching) {
        OverlapContacts(out, a, d, radius, halfExtents, maxDistance);
        return out;
    }
    const float distance = std::sqrt(squared);
    if (distance - radius > maxDistance) return out;
    // Outside along one axis only: the nearest point is over a face, and so may be more of the segment.
    int outside = -1;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(nearest[i]) > halfExtents[i]) {
            outside = i;
            ++count;
        }
    }
    if (count == 1) {
        FaceContacts(out, a, d, radius, halfExtents, outside, nearest[outside] < 0.0f ? -1.0f : 1.0f,
                     maxDistance);
        return out;
    }
    const btVector3 onBox = Clamp(nearest, halfExtents);
    Add(out, onBox, (nearest - onBox) / distance, distance - radius, maxDistance);
    return out;
}

}  // namespace ks::physics_detail
