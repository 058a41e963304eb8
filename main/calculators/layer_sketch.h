// The drawings of the layer calculators: a plain sketch of the layer each
// tab describes. Decoration only; the shapes that the dialogs show and hide
// by their inputs are child frames the dialog names itself.
#pragma once

#include <QWidget>

class QFrame;

namespace kv {

class LayerSketch : public QWidget {
public:
    enum class Kind {
        Joints,        // four cladding panels parted by two joints
        Foil,          // a perforated foil between two layers
        AirLayer,      // an air layer between two skins
        TwoMaterials,  // battens in insulation
        Profiles,      // a metal profile in insulation
        Anchor,        // an anchor through insulation into a wall
        Fastener,      // a fastener recessed into insulation
        PointBridges,  // scattered point bridges in a layer
    };
    LayerSketch(Kind kind, QWidget* parent);
    QSize sizeHint() const override { return {220, 120}; }

    // A filled rectangle drawn on the sketch (left, top, width, height in
    // pixels of the sketch), named `name`.
    QFrame* AddShape(const QString& name, int x, int y, int w, int h, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

}  // namespace kv
