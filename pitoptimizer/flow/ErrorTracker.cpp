#include "flow/ErrorTracker.h"

#include <cstdlib>

namespace flow {

ErrorTracker::ErrorTracker(std::string name) : m_writer(std::move(name)) {}

ErrorTracker::~ErrorTracker()
{
    finish();
}

void ErrorTracker::report(const std::string& message)
{
    m_writer.error(0, 0, message);
    m_failed = true;
}

void ErrorTracker::finish()
{
    if (m_failed)
        std::exit(1);
}

} // namespace flow
