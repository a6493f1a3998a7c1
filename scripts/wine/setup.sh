# shellcheck shell=bash
# Sourced by wine-run.sh: making a Wine prefix and giving it our settings.

readonly wine_fonts_dir=/usr/share/wine/fonts
readonly prefix_setup_version=2 # raise when configure_prefix changes

# Builds the prefix beside its place and renames it there when done, so that a creation
# killed half-way (by a test timeout, say), whose Wine processes may still be writing, never
# leaves a half-made prefix, nor one that the next creation has to delete under them.
create_prefix() {
    local started=$SECONDS fresh=$prefix.new.$$ debris
    echo "wine-run: creating Wine prefix $prefix" >&2
    for debris in "$prefix".new.* "$prefix".old.*; do
        if [[ -e $debris ]]; then rm -rf "$debris" 2>/dev/null || true; fi
    done
    # Gecko and Mono are not installed: keep wineboot from offering to download them.
    # Only here; the browser control needs mshtml in normal runs.
    WINEPREFIX=$fresh WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
        setup_step setpriv --pdeathsig KILL wineboot --init
    WINEPREFIX=$fresh setup_step wineserver -w
    if [[ -e $prefix ]]; then
        mv "$prefix" "$prefix.old.$$"
        rm -rf "$prefix.old.$$" 2>/dev/null || true
    fi
    mv "$fresh" "$prefix"
    echo "wine-run: created in $((SECONDS - started)) s" >>"$log_file"
}

# Our settings, for a new prefix or one set up by an older version of this script; safe
# while other runs use the prefix. Needs the session.
configure_prefix() {
    local face
    # Debian's Wine never looks in its own font directory, which leaves windows without
    # Tahoma, and caption buttons drawn as "0 1 r" for want of Marlett. A prefix's Fonts
    # directory is always searched, so the fonts go there.
    if [[ -d $wine_fonts_dir ]]; then
        setup_step cp -n "$wine_fonts_dir"/* "$prefix/drive_c/windows/Fonts/"
    fi
    # Let the dialog and caption fonts fall back to a CJK font, so Chinese text renders.
    for face in Tahoma "Tahoma Bold" "MS Shell Dlg" "Microsoft Sans Serif"; do
        setup_step wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v "$face" /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f
    done
    # Windows not left to a window manager: Xvfb has none, and Wine would wait 2 s for one
    # each time a shown top-level window is hidden or destroyed. Wine draws their frames.
    setup_step wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
    echo "$prefix_setup_version" >"$setup_marker"
}

# Nothing for a prefix still to be created; 1 for one made before settings had versions.
prefix_setup_version_found() {
    [[ -f $prefix/system.reg && -f $setup_marker ]] || return 0
    local version
    read -r version <"$setup_marker" || true
    if [[ $version =~ ^[0-9]+$ ]]; then echo "$version"; else echo 1; fi
}

# Whether the prefix has our current settings (and so needs nothing before a run).
prefix_ready() {
    local version
    version=$(prefix_setup_version_found)
    ((${version:-0} >= prefix_setup_version))
}

# With the prefix lock held and the screen chosen: the prefix exists, has our settings, and
# its session runs.
ensure_prefix() {
    local version
    if $private_screen; then ensure_xvfb; fi
    version=$(prefix_setup_version_found)
    [[ -n $version ]] || create_prefix
    ensure_session
    ((${version:-0} >= prefix_setup_version)) || configure_prefix
}
