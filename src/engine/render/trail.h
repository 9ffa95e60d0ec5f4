// A ribbon that follows its object, faces the camera and fades behind it.
#pragma once

#include <deque>

#include "engine/render/renderer.h"

namespace pimlet {

class Trail : public Renderer {
public:
    void Describe(Fields& fields) override;

    // Forgets the path, as after a teleport.
    void Clear() { m_points.clear(); }
    Bounds WorldBounds() const override;

    bool emitting = true; // what is already there fades as usual
    float lifetime = 0.4f;
    std::vector<float> widths{0.3f, 0}; // from the head to the tail, like the colours
    std::vector<Color> colors{Color::White(), Color::White().WithAlpha(0)};

private:
    struct Point {
        Vec3 position;
        double time = 0;
        bool joined = false; // to the point before it
    };

    void OnCreate() override;
    void OnLateUpdate() override;
    bool PrepareToDraw(const SceneView& view) override;

    std::deque<Point> m_points;
    bool m_wasEmitting = false;
};

} // namespace pimlet
