/*
 * Chooses Qt's offscreen platform when QT_QPA_PLATFORM is unset or empty.
 */
#include "tests/support/widget_test_main.h"

namespace TestSupport {

void useOffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace TestSupport
