#pragma once
#include "flow/ErrorWriter.h"

#include <string>

namespace flow {

// Collects the errors of one check: each is printed as "name: error: message" at once;
// a check that reported anything ends the process with exit status 1 when it finishes
// (finish) or when the tracker is destroyed.
class ErrorTracker {
public:
    explicit ErrorTracker(std::string name);
    virtual ~ErrorTracker();
    ErrorTracker(const ErrorTracker&) = delete;
    ErrorTracker& operator=(const ErrorTracker&) = delete;

    void report(const std::string& message);
    bool hasErrors() const { return m_failed; }
    // Ends the process with exit status 1 when an error was reported.
    void finish();

private:
    ErrorWriter m_writer;
    bool m_failed = false;
};

} // namespace flow
