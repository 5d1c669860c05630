#pragma once
// A position in map or panel coordinates, kept free of any drawing types.

struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    PointF() = default;
    PointF(float px, float py) : x(px), y(py) {}
    bool operator==(const PointF&) const = default;
};
