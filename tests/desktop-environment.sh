# Clears what the desktop of whoever runs the tests or benchmarks hands its programs (its display,
# its session bus, its screen reader's bus, its folders, theme, scaling and language), so that a
# run sees only the servers and folders it starts itself. Sourced, not run:
#   . tests/desktop-environment.sh
#   clear_desktop_environment   # the language becomes C.UTF-8, which every Debian system has
clear_desktop_environment() {
    local name
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER \
        XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_CONFIG_DIRS XDG_DATA_DIRS \
        XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION KDE_FULL_SESSION \
        GNOME_DESKTOP_SESSION_ID GTK_MODULES LANGUAGE
    for name in $(compgen -e | grep -E '^(QT_|QML_|LC_)'); do unset "$name"; done
    export LANG=C.UTF-8
}
