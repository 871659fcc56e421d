#pragma once

// Drops the user's clicks and keys made while the program is busy printing, so that none of
// them acts once the print is over.

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <optional>

class QEvent;

namespace Gui {

// While the program is busy the window system keeps the input it gets, and Qt keeps what it has
// read, until the program takes events again; handled then, a click made during the busy time
// would land on whatever lies under it afterwards, a hidden dialog's button included. Between
// begin() and end() every input event that reaches the program is dropped; after end() so is
// every one the window system made during the busy time, told by its timestamp. Requests to
// close a window are no input here and go their usual way.
class BusyInputFilter final : public QObject {
public:
    BusyInputFilter() = default;
    ~BusyInputFilter() override;
    BusyInputFilter(const BusyInputFilter&) = delete;
    BusyInputFilter& operator=(const BusyInputFilter&) = delete;

    void begin();
    void end();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install();
    void remove();

    struct Span {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
    };

    bool busy_ = false;
    bool installed_ = false;
    QElapsedTimer busyFor_;
    // The busy time on the window system's clock, once it is over; input stamped within is stale.
    std::optional<Span> stale_;
};

} // namespace Gui
