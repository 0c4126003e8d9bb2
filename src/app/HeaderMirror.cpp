/*
 * Copies three barcode components to their shown counterparts, once at construction and then at
 * each change. Both sets must outlive the mirror's use of them, as it holds only references.
 */
#include "app/HeaderMirror.h"

namespace {

// One component's values at one moment, carried between threads by value so that the window's
// thread need not read the cycle's component.
struct ComponentState
{
    QByteArray text;
    QPoint position;
    int scale;
    bool visible;
};

} // namespace

HeaderMirror::HeaderMirror(HeaderBarcodes& cycle, HeaderBarcodes& shown)
{
    follow(cycle.bc, shown.bc);
    follow(cycle.qr, shown.qr);
    follow(cycle.bcALM, shown.bcALM);
}

void HeaderMirror::follow(BarcodeComponent& from, BarcodeComponent& to)
{
    auto copy = [&to](const ComponentState& state) {
        to.setText(state.text);
        to.setPosition(state.position);
        to.setScale(state.scale);
        to.setVisible(state.visible);
    };
    copy({from.text(), from.position(), from.scale(), from.isVisible()});
    // Read where the change is made, applied where it is shown.
    connect(
        &from, &BarcodeComponent::changed, this,
        [this, &from, copy] {
            const ComponentState state{from.text(), from.position(), from.scale(), from.isVisible()};
            // Called from another thread, this queues the copy for the mirror's own thread, in the
            // order of the changes; called from that thread, it runs at once.
            QMetaObject::invokeMethod(this, [copy, state] { copy(state); });
        },
        Qt::DirectConnection);
}
