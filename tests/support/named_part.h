#pragma once
// A window's part found by its object name; a missing one fails the test, naming it.
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace arkelon::test {

template <typename T>
T* part(const QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

template <typename T>
T* part(const QObject* window, const QString& name) {
    return part<T>(*window, name);
}

}  // namespace arkelon::test
