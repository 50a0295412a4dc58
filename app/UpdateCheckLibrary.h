#pragma once
// The update-check library (libPravikUpdateCheck.so) loaded at run time from
// a program folder, and the objects it creates.
//
// Load resolves the library's three C functions (UpdateCheckApi.h) once and
// keeps the library loaded for the rest of the run. A missing file, a
// missing function or another interface version fails: Create then gives no
// object and ErrorString says why. Objects are handed out with a deleter
// that frees them through the library.

#include "updatecheck/UpdateCheckApi.h"

#include <QLibrary>
#include <QString>

#include <memory>

class UpdateCheckLibrary
{
public:
    struct Destroy {
        PravikUpdateCheck_DestroyFn destroy = nullptr;
        void operator()(_UpdateCheck* object) const
        {
            if (object && destroy)
                destroy(object);
        }
    };
    using Object = std::unique_ptr<_UpdateCheck, Destroy>;

    // ProgramFolder: the folder that holds the library.
    explicit UpdateCheckLibrary(const QString& ProgramFolder);

    // The full path of the library file.
    QString FilePath() const;
    // Loads the library (once); false with ErrorString when it cannot be used.
    bool Load();
    // A new object; nullptr with ErrorString when the library cannot be
    // used or refuses to create one.
    Object Create();
    QString ErrorString() const { return m_error; }

private:
    QLibrary m_library;
    bool m_loaded = false;
    QString m_error;
    PravikUpdateCheck_CreateFn m_create = nullptr;
    PravikUpdateCheck_DestroyFn m_destroy = nullptr;
};
