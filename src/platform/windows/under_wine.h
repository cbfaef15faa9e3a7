#pragma once

// Whether this program runs under wine rather than on Windows itself: some of the system's
// services are incomplete there.
bool under_wine();
