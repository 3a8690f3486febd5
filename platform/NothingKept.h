// SPDX-License-Identifier: MIT
// The program writes nothing and leaves nothing running. Two parts of Qt
// would: its file dialog keeps the last folder and a history in Qt's own
// settings file, and without a session bus its D-Bus client starts one
// (dbus-launch --autolaunch) whose daemon outlives the program.
#pragma once

// Before the Qt application exists: where no session bus exists, Qt is
// given an address that cannot connect, so that it starts none. Where one
// exists it is used as always (screen readers reach the program through it).
void AvoidAutolaunchedSessionBus();

// Once the Qt application exists: Qt's settings go to a place that cannot
// be made, so nothing is written (and nothing read).
void KeepNoQtSettings();

// While it lives, processes started by the program get the environment the
// program was started with (no address of ours for the session bus).
class ChildEnvironment {
public:
    ChildEnvironment();
    ~ChildEnvironment();
    ChildEnvironment(const ChildEnvironment&) = delete;
    ChildEnvironment& operator=(const ChildEnvironment&) = delete;

private:
    bool m_bRestore = false;
};
