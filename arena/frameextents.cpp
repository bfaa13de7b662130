#include "arena/frameextents.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Asked of the X server once per connection: every question is a round trip to the server.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* c) {
    static xcb_connection_t* askedOf = nullptr;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (c == askedOf && atom != XCB_ATOM_NONE) return atom;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    askedOf = c;
    std::free(reply);
    return atom;
}

} // namespace

QMargins WindowManagerFrame(const QWidget* window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // A window that is not on the screen has no frame; nothing is asked of the server for it.
    if (!x11 || !window || !window->windowHandle() || !window->isVisible()) return {};
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t atom = FrameExtentsAtom(c);
    if (atom == XCB_ATOM_NONE) return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QMargins frame;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // stored left, right, top, bottom
    }
    std::free(reply);
    return frame;
}
