/*
 * Keeps a window's own settings with the defaults of a new window and passes them, one after
 * another, to an `Io` object supplied by the caller. The walk works with any `Io` that offers
 * `Text`, `I32`, `U32`, `Block` and `Bool`, so field order and field types are written down once.
 * Property numbers run in the same order as the fields.
 */
#pragma once
// Own settings of a `window` unit (properties 8 to 31) and their record.

#include <cstdint>
#include <string>

#include "settings_record.h"

namespace core {

// Only the first value is written out and the rest count up from it: `kWindowPlacement` comes to
// 18 and `kWindowClassName` to 31. An entry put in the middle would renumber every property after
// it.
enum WindowProperty : int {
    kWindowCaption = 8,
    kWindowBorderStyle,
    kWindowBackColor,
    kWindowBackPicture,
    kWindowBackPictureLayout,
    kWindowBackgroundMusic,
    kWindowMusicPlayMode,
    kWindowControlBox,
    kWindowMaximizeBox,
    kWindowMinimizeBox,
    kWindowPlacement,
    kWindowMovable,
    kWindowIcon,
    kWindowEnterMovesFocus,
    kWindowEscCloses,
    kWindowF1OpensHelp,
    kWindowHelpFile,
    kWindowHelpContext,
    kWindowShowInTaskbar,
    kWindowDragToMove,
    kWindowShape,
    kWindowAlwaysOnTop,
    kWindowKeepCaptionActive,
    kWindowClassName,
};

// Placement choices: how the window starts.
enum WindowPlacement : std::int32_t {
    kPlacementAsDefined = 0,
    kPlacementCentred = 1,
    kPlacementMinimised = 2,
    kPlacementMaximised = 3,
};

struct WindowSettings {
    static constexpr std::uint32_t kVersion = 6;

    // Defaults of a new `window`.
    std::string caption;
    std::int32_t borderStyle = 2;
    std::uint32_t backColor = kNoColor;
    Bytes backPicture;
    std::int32_t backPictureLayout = 1;
    Bytes backgroundMusic;
    std::int32_t musicPlayMode = 0;
    bool controlBox = true;
    bool maximizeBox = false;
    bool minimizeBox = true;
    // A new window starts centred (1), which is not the zero choice `kPlacementAsDefined`.
    std::int32_t placement = kPlacementCentred;
    bool movable = true;
    Bytes icon;
    bool enterMovesFocus = false;
    bool escCloses = true;
    bool f1OpensHelp = false;
    std::string helpFile;
    std::int32_t helpContext = 0;
    bool showInTaskbar = true;
    bool dragToMove = false;
    std::int32_t shape = 0;
    bool alwaysOnTop = false;
    bool keepCaptionActive = false;
    std::string className;

    // The version is ignored: the same fields are visited whatever number is passed.
    template <class Io>
    void VisitFields(Io& io, std::uint32_t /*version*/) {
        WindowSettings& s = *this;
        // The calls carry no field names, so position alone ties a value to its field. Swapping
        // two calls of one kind, say `controlBox` and `maximizeBox`, would still compile but
        // exchange their values in existing records.
        io.Text(s.caption);
        io.I32(s.borderStyle);
        io.U32(s.backColor);
        io.Block(s.backPicture);
        io.I32(s.backPictureLayout);
        io.Block(s.backgroundMusic);
        io.I32(s.musicPlayMode);
        io.Bool(s.controlBox);
        io.Bool(s.maximizeBox);
        io.Bool(s.minimizeBox);
        io.I32(s.placement);
        io.Bool(s.movable);
        io.Block(s.icon);
        io.Bool(s.enterMovesFocus);
        io.Bool(s.escCloses);
        io.Bool(s.f1OpensHelp);
        io.Text(s.helpFile);
        io.I32(s.helpContext);
        io.Bool(s.showInTaskbar);
        io.Bool(s.dragToMove);
        io.I32(s.shape);
        io.Bool(s.alwaysOnTop);
        io.Bool(s.keepCaptionActive);
        io.Text(s.className);
    }
};

}  // namespace core
