// SPDX-License-Identifier: MIT
// The one way g_szFileName is set.
#pragma once

#include <string_view>

// Takes the name whole when it fits g_szFileName with its terminating zero;
// one that does not is refused whole and leaves the empty name, whose open
// then fails as for a missing file: a cut name could name another file.
void SetFileName(std::string_view strName);
