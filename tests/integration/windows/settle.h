#pragma once

#include <QApplication>

#include <functional>

// The test program's one Qt application, made at its first use.
QApplication& app();

// Handles the toolkit's events and the thread's own window messages until `done`, or gives up
// after a generous deadline.
bool settle_until(const std::function<bool()>& done);
