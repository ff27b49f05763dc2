#include "exports/Atelier.h"
#include <algorithm>
#include <atomic>
#include <malloc.h>
#include <system_error>

namespace exports {

namespace {
std::atomic<int> g_travailleurs{0};
std::atomic<int> g_echecsDemarrage{0};
}

void FixeTravailleurs(int n) { g_travailleurs = std::max(0, n); }

void FixeEchecsDemarrage(int n) { g_echecsDemarrage = std::max(0, n); }

std::thread DemarreThread(std::function<void()> f)
{
    for (int n = g_echecsDemarrage; n > 0;)
        if (g_echecsDemarrage.compare_exchange_weak(n, n - 1))
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread non démarré");
    return std::thread(std::move(f));
}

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
    // A worker the system cannot start is told; the others share its work,
    // and with none the caller's thread does it all.
    const int voulus = std::max(1, travailleurs);
    m_travailleurs.reserve(size_t(voulus));
    int manquants = 0;
    QString cause;
    for (int i = 0; i < voulus; ++i) {
        try {
            m_travailleurs.push_back(DemarreThread([this] { travaille(); }));
        } catch (const std::exception& e) {
            ++manquants;
            cause = QString::fromLocal8Bit(e.what());
        }
    }
    if (manquants > 0)
        m_demarrage = QStringLiteral("%1 tâche(s) de fond sur %2 n'ont pu démarrer (%3) : ")
                          .arg(manquants)
                          .arg(voulus)
                          .arg(cause)
                    + (m_travailleurs.empty() ? QStringLiteral("les fichiers ont été faits un à un.")
                                              : QStringLiteral("les autres ont fait leurs fichiers."));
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
    try {
        DemarreThread([] { malloc_trim(0); }).detach();
    } catch (...) {
        // No thread to spare: given back here.
        malloc_trim(0);
    }
}

void Atelier::lance(std::function<void()> tache)
{
    if (m_travailleurs.empty()) {
        tache();
        return;
    }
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
