/*
 * Draws the interface's icons as filled polygons, so they stay sharp at whatever size their box
 * has. An icon is composed in a unit square by a pen, which turns curves into short straight
 * pieces, scales the points into the box and hands them to the painter. Shapes are laid over one
 * another in call order: details in the cut colour are painted on top, not cut out, so they look
 * like holes only where that colour matches what lies behind. A row of stars reuses the single
 * star icon.
 */
#include "platform/ui/Icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace qv {

namespace {

constexpr float kPi = glm::pi<float>();

// Draws shapes given in the icon's unit square (0..1 each way, y down) into its box.
class Pen {
public:
    // Takes the largest centred square, so icons are never stretched: a box 100 wide and 60 high
    // gives side 60, starting 20 in from the left.
    Pen(UiPainter& painter, const UiBox& box) : painter_(painter) {
        side_ = std::min(box.w, box.h);
        origin_ = {box.x + (box.w - side_) * 0.5f, box.y + (box.h - side_) * 0.5f};
    }

    void shape(const std::vector<glm::vec2>& unit, const glm::vec4& colour) {
        // The buffer is a member so that its capacity is reused from one shape to the next.
        points_.clear();
        for (glm::vec2 p : unit) points_.push_back(origin_ + p * side_);
        painter_.polygon(points_, colour);
    }

    void circle(glm::vec2 c, float r, const glm::vec4& colour) {
        std::vector<glm::vec2> p;
        const int n = segments(r, 2.0f * kPi);
        // Stops before n, because the full turn would repeat the first point.
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            p.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
        }
        shape(p, colour);
    }

    // A band between two radii from angle a0 to a1 (radians, y down: -pi/2 is up), drawn as
    // short convex pieces.
    void arc(glm::vec2 c, float r_in, float r_out, float a0, float a1, const glm::vec4& colour) {
        // Counted on the outer radius, the longer edge, so the inner one is at least as fine. Each
        // piece ends at the angle where the next begins, which keeps the band closed.
        const int n = segments(r_out, a1 - a0);
        for (int i = 0; i < n; ++i) {
            const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
            const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n);
            const glm::vec2 d0(std::cos(t0), std::sin(t0)), d1(std::cos(t1), std::sin(t1));
            shape({c + d0 * r_in, c + d0 * r_out, c + d1 * r_out, c + d1 * r_in}, colour);
        }
    }

    // A stroke from a to b of width w with round ends.
    void bar(glm::vec2 a, glm::vec2 b, float w, const glm::vec4& colour) {
        const glm::vec2 d = b - a;
        const float len = glm::length(d);
        // A stroke of no length has no direction; taking (1, 0) avoids a division by zero and
        // leaves a round dot.
        const glm::vec2 u = len > 0.0f ? d / len : glm::vec2(1, 0);
        const float base = std::atan2(u.y, u.x);
        const float r = w * 0.5f;
        std::vector<glm::vec2> p;
        const int n = std::max(4, segments(r, kPi));
        // The half turn at b runs from base - 90 to base + 90 degrees and the one at a carries on
        // to base + 270, so the straight sides are simply the joins between them. The ends reach w
        // / 2 beyond a and b.
        for (int i = 0; i <= n; ++i) {  // round end at b, then at a
            const float t = base - kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(n);
            p.push_back(b + r * glm::vec2(std::cos(t), std::sin(t)));
        }
        for (int i = 0; i <= n; ++i) {
            const float t = base + kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(n);
            p.push_back(a + r * glm::vec2(std::cos(t), std::sin(t)));
        }
        shape(p, colour);
    }

    void rounded(glm::vec2 lo, glm::vec2 hi, float r, const glm::vec4& colour) {
        // Half the shorter side is the most a corner can take before arcs overlap. std::clamp
        // needs an upper bound of at least 0, so hi must not be left of or above lo. With r 0 a
        // corner's points coincide and it stays square.
        r = std::clamp(r, 0.0f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
        // Top right, bottom right, bottom left, top left: clockwise on screen, matching the start
        // angles -90, 0, 90 and 180 degrees below. Changing one order without the other would
        // twist the outline.
        const glm::vec2 centres[4] = {
            {hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
        std::vector<glm::vec2> p;
        const int n = std::max(2, segments(r, kPi * 0.5f));
        for (int k = 0; k < 4; ++k) {
            const float start = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(k);
            for (int i = 0; i <= n; ++i) {
                const float t = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(n);
                p.push_back(centres[k] + r * glm::vec2(std::cos(t), std::sin(t)));
            }
        }
        shape(p, colour);
    }

    // A convex outline with its corners rounded by r (unit lengths).
    void rounded_convex(const std::vector<glm::vec2>& corners, float r, const glm::vec4& colour) {
        // Neighbouring corners must differ, or normalising the edge between them divides by zero.
        // The radius is not clamped here, so callers pass one that is small against the edges.
        const std::size_t n = corners.size();
        float area = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 a = corners[i], b = corners[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
        // Only the sign of the doubled area matters: with y down, positive means clockwise on
        // screen. It flips the normals so that they point outward for either winding.
        const float side = area > 0.0f ? 1.0f : -1.0f;
        const auto outward = [&](glm::vec2 a, glm::vec2 b) {
            const glm::vec2 d = glm::normalize(b - a);
            return glm::vec2(d.y, -d.x) * side;
        };
        std::vector<glm::vec2> p;
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 prev = corners[(i + n - 1) % n], at = corners[i],
                            next = corners[(i + 1) % n];
            const glm::vec2 n0 = outward(prev, at), n1 = outward(at, next);
            // The arc's centre lies r inside both edges.
            const glm::vec2 m = glm::normalize(n0 + n1);
            // At a right angle the dot product is 0.707, so r 0.1 puts the centre 0.141 from the
            // corner, which is 0.1 inside both edges. The floor of 0.2 limits that distance to 5r
            // at very sharp corners.
            const glm::vec2 centre = at - m * (r / std::max(glm::dot(m, n1), 0.2f));
            // atan2 jumps at 180 degrees: normals at 150 and -150 differ by -300, which the loops
            // below bring to the true turn of 60.
            float a0 = std::atan2(n0.y, n0.x), a1 = std::atan2(n1.y, n1.x);
            // Turn the short way round, the way the outline winds.
            float sweep = a1 - a0;
            while (sweep > kPi) sweep -= 2.0f * kPi;
            while (sweep < -kPi) sweep += 2.0f * kPi;
            const int k = std::max(2, segments(r, std::abs(sweep)));
            for (int j = 0; j <= k; ++j) {
                const float t = a0 + sweep * static_cast<float>(j) / static_cast<float>(k);
                p.push_back(centre + r * glm::vec2(std::cos(t), std::sin(t)));
            }
        }
        shape(p, colour);
    }

    void star(glm::vec2 c, float outer, float inner, const glm::vec4& colour) {
        std::vector<glm::vec2> p;
        // Even points are tips and odd ones notches, 36 degrees apart, beginning with a tip
        // straight up.
        for (int i = 0; i < 10; ++i) {
            const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
            p.push_back(c + (i % 2 ? inner : outer) * glm::vec2(std::cos(a), std::sin(a)));
        }
        shape(p, colour);
    }

private:
    // Enough pieces for a curve of radius r (unit lengths) over `angle` radians to look round
    // at the drawn size: about one piece per 3 points of arc, 4 at the least.
    int segments(float r, float angle) const {
        // A circle of radius 0.13 at side 60 is 49 points round, giving 16 pieces; the limit of 48
        // is reached at 144.
        const float length = std::abs(angle) * r * side_;
        return std::clamp(static_cast<int>(length / 3.0f), 4, 48);
    }

    // Held by reference, so the painter must outlive the pen.
    UiPainter& painter_;
    glm::vec2 origin_{0.0f};
    float side_ = 0.0f;
    std::vector<glm::vec2> points_;
};

// A pedal plate, a little narrower at its foot, with grip ridges across it.
void pedal(Pen& pen, glm::vec2 lo, glm::vec2 hi, int ridges, const glm::vec4& colour,
           const glm::vec4& cut) {
    const float taper = (hi.x - lo.x) * 0.08f;
    pen.rounded_convex({{lo.x, lo.y}, {hi.x, lo.y}, {hi.x - taper, hi.y}, {lo.x + taper, hi.y}},
                       0.1f, colour);
    const float pad = (hi.x - lo.x) * 0.22f;
    // One more gap than ridges keeps them clear of both ends: the gas pedal's 0.96 height over 6
    // puts its five at 0.18, 0.34, 0.5, 0.66 and 0.82.
    const float step = (hi.y - lo.y) / static_cast<float>(ridges + 1);
    for (int i = 1; i <= ridges; ++i) {
        const float y = lo.y + step * static_cast<float>(i);
        pen.bar({lo.x + pad, y}, {hi.x - pad, y}, 0.065f, cut);
    }
}

// A car from the side: roof, body, two windows and dark wheels with light hubs.
void car_side(Pen& pen, const glm::vec4& colour, const glm::vec4& cut) {
    // Fixed colours: the wheels do not follow the colours passed in.
    const glm::vec4 tyre{0.09f, 0.09f, 0.11f, 1.0f}, hub{0.82f, 0.84f, 0.88f, 1.0f};
    pen.rounded_convex({{0.2f, 0.46f}, {0.33f, 0.24f}, {0.66f, 0.24f}, {0.8f, 0.46f}}, 0.05f,
                       colour);
    // Starts at 0.44, above the roof's foot at 0.46, so the two overlap and read as one body.
    pen.rounded({0.03f, 0.44f}, {0.97f, 0.74f}, 0.1f, colour);
    pen.rounded_convex({{0.27f, 0.45f}, {0.36f, 0.29f}, {0.48f, 0.29f}, {0.48f, 0.45f}}, 0.02f,
                       cut);
    // The strip from 0.48 to 0.52 left between the windows is the door pillar.
    pen.rounded_convex({{0.52f, 0.45f}, {0.52f, 0.29f}, {0.63f, 0.29f}, {0.73f, 0.45f}}, 0.02f,
                       cut);
    for (float x : {0.26f, 0.74f}) {
        pen.circle({x, 0.74f}, 0.13f, tyre);
        pen.circle({x, 0.74f}, 0.055f, hub);
    }
}

void padlock(Pen& pen, const glm::vec4& colour, const glm::vec4& cut) {
    // With y down, pi to 2 pi is the upper half. The legs below span the same 0.16 to 0.25 from
    // the middle and run on into the body.
    pen.arc({0.5f, 0.42f}, 0.16f, 0.25f, kPi, 2.0f * kPi, colour);
    pen.rounded({0.25f, 0.41f}, {0.34f, 0.56f}, 0.0f, colour);
    pen.rounded({0.66f, 0.41f}, {0.75f, 0.56f}, 0.0f, colour);
    pen.rounded({0.16f, 0.5f}, {0.84f, 0.94f}, 0.09f, colour);
    pen.circle({0.5f, 0.66f}, 0.07f, cut);
    pen.rounded_convex({{0.47f, 0.66f}, {0.53f, 0.66f}, {0.55f, 0.82f}, {0.45f, 0.82f}}, 0.01f,
                       cut);
}

}  // namespace

void draw_icon(UiPainter& painter, Icon icon, const UiBox& box, const glm::vec4& colour,
               const glm::vec4& cut) {
    Pen pen(painter, box);
    switch (icon) {
        case Icon::none:
            break;
        case Icon::gas:
            pedal(pen, {0.2f, 0.02f}, {0.8f, 0.98f}, 5, colour, cut);
            break;
        case Icon::brake:
            pedal(pen, {0.04f, 0.2f}, {0.96f, 0.8f}, 3, colour, cut);
            break;
        case Icon::reverse:
            pen.bar({0.5f, 0.12f}, {0.5f, 0.56f}, 0.24f, colour);
            pen.rounded_convex({{0.1f, 0.48f}, {0.9f, 0.48f}, {0.5f, 0.92f}}, 0.05f, colour);
            break;
        case Icon::steer_left:
            pen.rounded_convex({{0.16f, 0.5f}, {0.76f, 0.14f}, {0.76f, 0.86f}}, 0.07f, colour);
            break;
        case Icon::steer_right:
            // The left arrow mirrored (x becomes 1 - x), with the last two corners swapped to keep
            // the winding clockwise.
            pen.rounded_convex({{0.84f, 0.5f}, {0.24f, 0.86f}, {0.24f, 0.14f}}, 0.07f, colour);
            break;
        case Icon::wheel:
            pen.arc({0.5f, 0.5f}, 0.34f, 0.47f, 0.0f, 2.0f * kPi, colour);
            // The spokes end 0.42 and 0.4 from the middle, inside the rim's band, so no gap shows.
            pen.bar({0.08f, 0.47f}, {0.92f, 0.47f}, 0.11f, colour);
            pen.bar({0.5f, 0.5f}, {0.5f, 0.9f}, 0.11f, colour);
            pen.circle({0.5f, 0.5f}, 0.14f, colour);
            pen.circle({0.5f, 0.5f}, 0.05f, cut);
            break;
        case Icon::camera:
            pen.rounded({0.3f, 0.16f}, {0.62f, 0.4f}, 0.06f, colour);
            pen.rounded({0.06f, 0.28f}, {0.94f, 0.84f}, 0.11f, colour);
            pen.circle({0.5f, 0.56f}, 0.21f, cut);
            // Painted over the cut disc, leaving a ring of it around the lens; the order matters.
            pen.circle({0.5f, 0.56f}, 0.13f, colour);
            pen.rounded({0.74f, 0.36f}, {0.85f, 0.43f}, 0.03f, cut);
            break;
        case Icon::home:
            pen.rounded_convex({{0.5f, 0.08f}, {0.94f, 0.48f}, {0.06f, 0.48f}}, 0.05f, colour);
            pen.rounded({0.18f, 0.4f}, {0.82f, 0.92f}, 0.06f, colour);
            pen.rounded({0.41f, 0.6f}, {0.59f, 0.92f}, 0.04f, cut);
            break;
        case Icon::restart:
            // Round from the top, clockwise, most of the way; the head at the top points back
            // along it, to the left.
            pen.arc({0.5f, 0.54f}, 0.25f, 0.39f, -kPi * 0.5f, kPi * 1.5f - 0.75f, colour);
            // Its point is at y 0.22, the middle of the band at the top: 0.54 less the mean radius
            // 0.32. The arc stops 0.75 radians short to leave it room.
            pen.rounded_convex({{0.3f, 0.22f}, {0.58f, 0.06f}, {0.58f, 0.38f}}, 0.03f, colour);
            break;
        case Icon::play:
            pen.rounded_convex({{0.86f, 0.5f}, {0.24f, 0.88f}, {0.24f, 0.12f}}, 0.08f, colour);
            break;
        case Icon::pause:
            pen.rounded({0.24f, 0.16f}, {0.42f, 0.84f}, 0.06f, colour);
            pen.rounded({0.58f, 0.16f}, {0.76f, 0.84f}, 0.06f, colour);
            break;
        case Icon::arrow_left:
            pen.bar({0.64f, 0.16f}, {0.32f, 0.5f}, 0.17f, colour);
            pen.bar({0.32f, 0.5f}, {0.64f, 0.84f}, 0.17f, colour);
            break;
        case Icon::arrow_right:
            pen.bar({0.36f, 0.16f}, {0.68f, 0.5f}, 0.17f, colour);
            pen.bar({0.68f, 0.5f}, {0.36f, 0.84f}, 0.17f, colour);
            break;
        case Icon::star:
            // Centred below the middle because the lower tips reach only 0.4 down while the top
            // one reaches 0.5 up.
            pen.star({0.5f, 0.54f}, 0.5f, 0.21f, colour);
            break;
        case Icon::car:
            car_side(pen, colour, cut);
            break;
        case Icon::lock:
            padlock(pen, colour, cut);
            break;
    }
}

void draw_star_row(UiPainter& painter, const UiBox& box, int count, int earned,
                   const glm::vec4& colour, const glm::vec4& dim) {
    // A count of at least 1 also keeps the divisor below at 1 or more.
    if (count <= 0 || box.w <= 0.0f || box.h <= 0.0f) return;
    constexpr float kGap = 0.12f;  // of a star's size
    const float n = static_cast<float>(count);
    // Three stars span 3.24 sizes with their gaps: a 200 by 40 box is limited by height to size
    // 40, a 100 by 40 one by width to about 30.9.
    const float size = std::min(box.h, box.w / (n + kGap * (n - 1.0f)));
    const float row = size * (n + kGap * (n - 1.0f));
    float x = box.x + (box.w - row) * 0.5f;
    const float y = box.y + (box.h - size) * 0.5f;
    for (int i = 0; i < count; ++i, x += size * (1.0f + kGap)) {
        // An earned number above count lights the whole row, and one of 0 or less lights none.
        draw_icon(painter, Icon::star, UiBox{x, y, size, size}, i < earned ? colour : dim, dim);
    }
}

}  // namespace qv
