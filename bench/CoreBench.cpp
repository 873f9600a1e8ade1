/*
 * Measures the engine's frame and its settings store, each against a plain equivalent. The frame
 * cases load a scene of small handlers and step the engine, while the baseline calls the same
 * handlers directly. The store cases write to a database file in the temp directory, and the
 * baseline does the same upsert through SQLite alone. The ratios at the end refer to the
 * benchmarks by their printed names, so renaming one or changing its timing mode means changing
 * them too.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "Ratios.h"
#include "platform/app/Engine.h"

namespace qv::bench {
namespace {

// A typical tiny per-frame handler: reads its transform, nudges it.
class Spinner : public Component {
public:
    void update() override { transform().rotate_local({0.0f, 0.4f, 0.0f}); }
};

// Builds a scene of the given number of objects, one Spinner each, and times whole engine frames
// on it.
void frame_of_scene(benchmark::State& state, int objects) {
    Engine engine(SettingsStore::in_memory());
    engine.scenes().register_scene("S", [objects](SceneBuild& b) {
        for (int i = 0; i < objects; ++i) b.scene().create("o").add<Spinner>();
    });
    engine.scenes().load_now("S");
    // One frame ahead of the timed loop keeps any first-frame work out of the figure.
    engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
}

void BM_FrameEmptyScene(benchmark::State& state) {
    frame_of_scene(state, 0);
}
void BM_Frame1000Objects(benchmark::State& state) {
    frame_of_scene(state, 1000);
}
BENCHMARK(BM_FrameEmptyScene);
BENCHMARK(BM_Frame1000Objects);

// The same 1000 handlers called from a plain loop: what the engine's frame adds on top.
void BM_Plain1000Handlers(benchmark::State& state) {
    Engine engine(SettingsStore::in_memory());
    // Filled by the scene's builder during load_now. The pointers are borrowed from the scene,
    // which has to stay loaded until the loop ends.
    std::vector<Spinner*> spinners;
    engine.scenes().register_scene("S", [&](SceneBuild& b) {
        for (int i = 0; i < 1000; ++i) spinners.push_back(&b.scene().create("o").add<Spinner>());
    });
    engine.scenes().load_now("S");
    for (auto _ : state) {
        for (Spinner* s : spinners) s->update();
        // Makes the compiler treat memory as read and written, so the handlers' results can't be
        // optimised away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Plain1000Handlers);

// The process id keeps simultaneous runs apart, and a file left under the same name is removed so
// that the benchmark starts from an empty database.
std::filesystem::path temp_db(const char* name) {
    auto p = std::filesystem::temp_directory_path() /
             (std::string(name) + "-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(p);
    return p;
}

void BM_StoreWriteChanged(benchmark::State& state) {
    const auto path = temp_db("qv-bench-store");
    {
        // The inner scope closes the store before its file is removed.
        auto store = SettingsStore::open(path);
        std::int32_t v = 0;
        // Counting up makes each write differ from the value stored before it.
        for (auto _ : state) store->set_int("Score", ++v);
    }
    std::filesystem::remove(path);
}
// Waiting for the disk takes little CPU time, so wall time is what counts. It also adds
// "/real_time" to the name, which the ratios below must spell out.
BENCHMARK(BM_StoreWriteChanged)->UseRealTime();

// A slider on the move: each step is held back and the frame's poll commits the latest value a
// few times a second, so a step costs far less than a commit.
void BM_StoreSliderStep(benchmark::State& state) {
    const auto path = temp_db("qv-bench-slider");
    {
        auto store = SettingsStore::open(path);
        float v = 0.0f;
        for (auto _ : state) {
            store->set_float_soon("MusicVolume", v += 1e-6f);
            store->poll();
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_StoreSliderStep)->UseRealTime();

// The same committed single-row upsert straight through SQLite, WAL and synchronous=FULL.
void BM_BareSqliteUpsert(benchmark::State& state) {
    const auto path = temp_db("qv-bench-bare");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // In WAL mode FULL syncs the log at each commit. With automatic checkpoints off, no iteration
    // pays for copying the log back into the database.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;"
                 "CREATE TABLE t(k TEXT PRIMARY KEY, v INTEGER) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO t(k, v) VALUES('Score', ?1) "
                       "ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                       -1, &st, nullptr);
    int v = 0;
    // No transaction is open, so each step commits on its own. The reset makes the statement ready
    // to run again.
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, ++v);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    // sqlite3_close refuses while a statement is still open, so this comes first.
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::filesystem::remove(path);
}
BENCHMARK(BM_BareSqliteUpsert)->UseRealTime();

// The baseline is the handlers' loop and not the empty scene, so whatever exceeds 1x is the
// engine's share.
RegisterRatio frame_ratio{{"frame, 1000 objects vs their plain handler loop", "BM_Frame1000Objects",
                           "BM_Plain1000Handlers", "close to 1x"}};
RegisterRatio store_ratio{{"store write vs bare SQLite upsert", "BM_StoreWriteChanged/real_time",
                           "BM_BareSqliteUpsert/real_time", "about 1x"}};
RegisterRatio slider_ratio{{"slider step (held, polled) vs bare SQLite upsert",
                            "BM_StoreSliderStep/real_time", "BM_BareSqliteUpsert/real_time",
                            "well under 1x"}};

}  // namespace
}  // namespace qv::bench
