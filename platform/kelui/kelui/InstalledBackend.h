#pragma once
#include <memory>
#include <mutex>

namespace kel::ui {

// The back end a service hands its work to: the one installed last, or the service's
// headless back end when none is (installing nothing restores it).
template <class Backend, class Headless>
class InstalledBackend {
public:
    std::shared_ptr<Backend> current()
    {
        std::lock_guard lock(m_mutex);
        return m_current;
    }

    void install(std::shared_ptr<Backend> backend)
    {
        std::lock_guard lock(m_mutex);
        m_current = backend ? std::move(backend) : m_headless;
    }

    Headless& headless() { return *m_headless; }

private:
    std::mutex m_mutex;
    std::shared_ptr<Headless> m_headless = std::make_shared<Headless>();
    std::shared_ptr<Backend> m_current = m_headless;
};

} // namespace kel::ui
