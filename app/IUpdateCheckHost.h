#pragma once
// What the update-check client needs of the main window: the window that
// owns the update dialog, and switching the window's input off for the
// length of a check so that no second check can start.

class QWidget;

class IUpdateCheckHost
{
public:
    virtual ~IUpdateCheckHost() = default;

    // The owner of the update dialog (the main window).
    virtual QWidget* UpdateCheckOwner() = 0;
    // Disables (false) or enables (true) the main window.
    virtual void SetUpdateCheckWindowEnabled(bool Enabled) = 0;
};
