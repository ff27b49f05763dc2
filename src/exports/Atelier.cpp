#include "exports/Atelier.h"
#include <algorithm>
#include <atomic>
#include <malloc.h>

namespace exports {

namespace {
std::atomic<int> g_travailleurs{0};
}

void FixeTravailleurs(int n) { g_travailleurs = std::max(0, n); }

int Travailleurs()
{
    const int n = g_travailleurs;
    return n > 0 ? n : int(std::max(1u, std::thread::hardware_concurrency()));
}

Atelier::Atelier(int travailleurs) : m_limite(size_t(2 * std::max(1, travailleurs)))
{
    // The workers' large buffers (the diagrams' images, the workbooks'
    // parts) kept in the allocator's heaps while the workers last, rather
    // than mapped, faulted in and unmapped for each sheet: on several
    // threads that took as much processor time as the sheets' own work.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    for (int i = 0; i < std::max(1, travailleurs); ++i)
        m_travailleurs.emplace_back([this] { travaille(); });
}

Atelier::~Atelier()
{
    {
        std::lock_guard<std::mutex> l(m_f->verrou);
        m_f->arret = true;
    }
    m_f->tache.notify_all();
    for (std::thread& t : m_travailleurs)
        t.join();
    // The allocator as it starts, what the workers freed given back: on a
    // thread of its own, for giving back a few hundred megabytes page by
    // page takes a tenth of a second that the engineer need not wait for.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    std::thread([] { malloc_trim(0); }).detach();
}

void Atelier::lance(std::function<void()> tache)
{
    std::unique_lock<std::mutex> l(m_f->verrou);
    m_f->fin.wait(l, [&] { return m_f->taches.size() < m_limite; });
    m_f->taches.push_back(std::move(tache));
    l.unlock();
    m_f->tache.notify_one();
}

void Atelier::attend()
{
    std::unique_lock<std::mutex> l(m_f->verrou);
    m_f->fin.wait(l, [&] { return m_f->taches.empty() && m_f->enCours == 0; });
}

void Atelier::travaille()
{
    for (;;) {
        std::function<void()> tache;
        {
            std::unique_lock<std::mutex> l(m_f->verrou);
            m_f->tache.wait(l, [&] { return m_f->arret || !m_f->taches.empty(); });
            if (m_f->taches.empty())
                return;
            tache = std::move(m_f->taches.front());
            m_f->taches.pop_front();
            ++m_f->enCours;
        }
        m_f->fin.notify_all();
        tache();
        {
            std::lock_guard<std::mutex> l(m_f->verrou);
            --m_f->enCours;
        }
        m_f->fin.notify_all();
    }
}

}
