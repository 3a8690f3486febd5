// SPDX-License-Identifier: MIT
// Times a program from its start to the first drawing into one of its
// windows on the X display in $DISPLAY, as the X server sees it (XDamage),
// then kills it. Prints "MILLISECONDS MAX_RSS_KIB" on standard output.
//   first_paint_timer [--timeout SECONDS] PROGRAM [ARG...]
// Run it on a display of its own (Xvfb) where no other client draws: every
// window created on the screen after the start is taken for the program's.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// A window may be gone before we get to it: not an error here.
static int IgnoreErrors(Display* pDisplay, XErrorEvent* pError) {
    (void)pDisplay;
    (void)pError;
    return 0;
}

// Watches a window for drawing and for windows created inside it.
static void Watch(Display* pDisplay, Window w) {
    XSelectInput(pDisplay, w, SubstructureNotifyMask);
    XDamageCreate(pDisplay, w, XDamageReportNonEmpty);
}

int main(int argc, char** argv) {
    double dTimeout = 20;
    int nArg = 1;
    if (nArg + 1 < argc && strcmp(argv[nArg], "--timeout") == 0) {
        dTimeout = atof(argv[nArg + 1]);
        nArg += 2;
    }
    if (nArg >= argc) {
        fprintf(stderr, "usage: first_paint_timer [--timeout SECONDS] PROGRAM [ARG...]\n");
        return 2;
    }
    Display* pDisplay = XOpenDisplay(NULL);
    if (pDisplay == NULL) {
        fprintf(stderr, "first_paint_timer: cannot open the display\n");
        return 2;
    }
    int nDamageEvent, nDamageError;
    if (!XDamageQueryExtension(pDisplay, &nDamageEvent, &nDamageError)) {
        fprintf(stderr, "first_paint_timer: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    // Top-level windows are created as children of the root (no window
    // manager reparents them on a bare Xvfb; with one, the frames are
    // children of the root and the program's windows inside them).
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
    XSync(pDisplay, False);

    const double dStart = Now();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("first_paint_timer: fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(pDisplay));
        execvp(argv[nArg], argv + nArg);
        fprintf(stderr, "first_paint_timer: cannot run %s: %s\n", argv[nArg], strerror(errno));
        _exit(127);
    }

    double dPaint = -1;
    int nStatus = 0;
    int bExited = 0;
    while (dPaint < 0) {
        while (XPending(pDisplay) > 0 && dPaint < 0) {
            XEvent ev;
            XNextEvent(pDisplay, &ev);
            if (ev.type == CreateNotify) {
                Watch(pDisplay, ev.xcreatewindow.window);
                XFlush(pDisplay);
            } else if (ev.type == nDamageEvent + XDamageNotify) {
                dPaint = Now();
            }
        }
        if (dPaint >= 0) break;
        if (waitpid(pid, &nStatus, WNOHANG) == pid) {
            bExited = 1;
            break;
        }
        if (Now() - dStart > dTimeout) break;
        struct pollfd p = {ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&p, 1, 10);
    }
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    if (!bExited) {
        kill(pid, SIGKILL);
        wait4(pid, &nStatus, 0, &usage);
    } else {
        getrusage(RUSAGE_CHILDREN, &usage);
    }
    if (dPaint < 0) {
        fprintf(stderr, "first_paint_timer: %s drew nothing into a window%s\n", argv[nArg],
                bExited ? " before it ended" : " in time");
        return 1;
    }
    printf("%.2f %ld\n", (dPaint - dStart) * 1e3, usage.ru_maxrss);
    return 0;
}
