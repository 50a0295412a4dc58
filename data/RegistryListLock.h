#pragma once
// A lock over the per-user settings file for the change of a list that
// several instances of the program keep in it (the recent files, the
// records of working copies).
//
// Such a change reads the list and writes it back: two instances doing so
// at once would each write the list without the other's entry. While a
// RegistryListLock lives, no other instance changes a list: it waits for
// the exclusive lock (FileShareLock) on a file beside the settings file
// ("<settings file>.lists.lock"; a killed holder's lock ends with it). The
// settings object reads the file afresh at every read and writes each value
// at once, so a list read under the lock is the one on disk.
//
// The lock nests within a process: an inner one (a list change that calls
// another) takes nothing. When the lock cannot be had within a few seconds
// (a settings folder that cannot be written), the change goes on without it.

class RegistryListLock
{
public:
    RegistryListLock();
    ~RegistryListLock();
    RegistryListLock(const RegistryListLock&) = delete;
    RegistryListLock& operator=(const RegistryListLock&) = delete;
};
