#pragma once
// The interface between the program and the update-check library
// (libPravikUpdateCheck.so in the program folder), shared by both sides.
//
// The library exports three plain C functions (below). The program loads the
// library at run time, asks for its interface version, creates one
// _UpdateCheck object per check and destroys it through the library again.
// Both sides are built with the same compiler and Qt, so the object's
// members take Qt types.
//
// Calling order: Create; New_; CheckStart(true); when true, CanUpdate; when
// true, setStartingUpdateChecked(stored option), ShowUpdateInfoDialog(main
// window), StartingUpdateChecked (stored back as the option); Destroy.
//
// Results the caller relies on:
// - CheckStart is false only when the update information could not be
//   fetched (no answer, an HTTP status of 400 or above, no answer within the
//   transfer timeout, an address that cannot be fetched) or came back empty;
//   with messageShow true the first cases show one warning, titled AppTitle.
//   Anything else (not XML, no product, no entry for the running version,
//   no newer version) gives true.
// - CanUpdate is true exactly when the last CheckStart kept an entry that
//   offers a newer version than AppMajor.AppMinor.0.AppRevision; false
//   before any CheckStart.
// - ShowUpdateInfoDialog shows the update dialog modally over the owner (a
//   widget) and returns when the user closed it; StartingUpdateChecked then
//   holds the dialog's check box. It returns false and shows nothing when
//   the owner is not a widget or no newer version is kept.
// - The object owns its dialog, download and entries; Destroy frees them.

#include <QString>

#include <cstdint>

class QObject;

// The update-check object of one check. The members stand in this order on
// purpose: the order is part of the interface between program and library.
class _UpdateCheck
{
public:
    // 1. Stores the product's short name (the product element looked for,
    //    letter case ignored), the address of the update-information file,
    //    the program's title and its running version
    //    AppMajor.AppMinor.0.AppRevision.
    virtual void New_(const QString& ProductShortName, const QString& UpdateInfoFileUrl, const QString& AppTitle,
                      std::int16_t AppMajor, std::int16_t AppMinor, std::int16_t AppRevision) = 0;
    // 2.-4. The texts stored by New_ ("" before).
    virtual QString ProductShortName() const = 0;
    virtual QString UpdateInfoFileUrl() const = 0;
    virtual QString AppTitle() const = 0;
    // 5.-6. The start-up check choice carried into and out of the dialog;
    //    true at first. The library does not store it.
    virtual bool StartingUpdateChecked() const = 0;
    virtual void setStartingUpdateChecked(bool Value) = 0;
    // 7. Fetches and reads the update information and keeps the entry of
    //    the running version when it offers a newer version.
    virtual bool CheckStart(bool messageShow) = 0;
    // 8. Whether the last CheckStart kept a newer version.
    virtual bool CanUpdate() const = 0;
    // 9. The update dialog, modal over OwnerFormObj.
    virtual bool ShowUpdateInfoDialog(QObject* OwnerFormObj) = 0;

protected:
    // Objects are destroyed through the library (PravikUpdateCheck_Destroy).
    virtual ~_UpdateCheck() = default;
};

// The version of this interface; a library of another version counts as
// missing (the program cannot call it safely).
constexpr std::int32_t PravikUpdateCheckInterfaceVersion = 1;

// The library's file name in the program folder.
#define PRAVIK_UPDATE_CHECK_LIBRARY_FILE "libPravikUpdateCheck.so"

extern "C" {
// The interface version the library was built with.
using PravikUpdateCheck_InterfaceVersionFn = std::int32_t (*)();
// A new object; nullptr when InterfaceVersion is not the library's own.
using PravikUpdateCheck_CreateFn = _UpdateCheck* (*)(std::int32_t InterfaceVersion);
// Frees an object made by Create; nullptr is ignored.
using PravikUpdateCheck_DestroyFn = void (*)(_UpdateCheck* Object);
}

// The exported names of the three functions.
#define PRAVIK_UPDATE_CHECK_INTERFACE_VERSION_SYMBOL "PravikUpdateCheck_InterfaceVersion"
#define PRAVIK_UPDATE_CHECK_CREATE_SYMBOL "PravikUpdateCheck_Create"
#define PRAVIK_UPDATE_CHECK_DESTROY_SYMBOL "PravikUpdateCheck_Destroy"
