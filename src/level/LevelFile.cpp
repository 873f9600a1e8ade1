/*
 * Turns the TOML text of one level into a LevelData, or into a single LevelError saying where the
 * text went wrong. load_level reads the file and hands its text to parse_level, which parses it
 * and passes the root table to read. There a Reader wraps each table, checks its keys and fetches
 * values with type and range tests; a failed test throws a Problem out of the whole read, and
 * parse_level catches it. So the helpers need no error returns, and a half-filled LevelData never
 * gets out.
 */
#include "level/LevelFile.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <toml++/toml.h>

#include "level/LevelObjectSchema.h"
#include "platform/app/AssetFolder.h"

namespace qv {

namespace {

// Reading a table with errors that name the key and its place in the file. The first problem
// ends the read (a thrown Problem), since later keys could only repeat it.
struct Problem {
    LevelError error;
};

// Keeps a reference to its table, not a copy, so a Reader must not outlive the parsed root. The
// path it carries, such as obstacles[2], goes in front of each key it reports.
class Reader {
public:
    Reader(const toml::table& table, std::string path, std::string file, toml::source_region where)
        : table_(table), path_(std::move(path)), file_(std::move(file)), where_(where) {}

    // Points at the node `at` when one is given, else at where the table itself stands, the
    // nearest place there is for a missing key. The thrown key is the full path: kind inside
    // obstacles[2] becomes obstacles[2].kind.
    [[noreturn]] void fail(const std::string& key, const std::string& message,
                           const toml::node* at = nullptr) const {
        const toml::source_region r = at ? at->source() : where_;
        throw Problem{LevelError{file_, static_cast<int>(r.begin.line),
                                 static_cast<int>(r.begin.column),
                                 path_.empty() ? key : path_ + "." + key, message}};
    }

    // Every key must be one this table may hold; a typo is refused, not ignored.
    void allow(std::initializer_list<const char*> keys) const {
        allow(std::vector<std::string>(keys.begin(), keys.end()));
    }
    void allow(const std::vector<std::string>& keys) const {
        std::set<std::string> ok(keys.begin(), keys.end());
        for (auto&& [k, v] : table_) {
            if (!ok.count(std::string(k.str()))) {
                std::string list;
                for (const std::string& s : keys) list += (list.empty() ? "" : ", ") + s;
                fail(std::string(k.str()), "unknown key (expected one of: " + list + ")", &v);
            }
        }
    }

    const toml::node* node(const char* key) const { return table_.get(key); }

    // Without a fallback the key is required. A fallback is returned with no range test, so lo and
    // hi bind only what the file states.
    float number(const char* key, std::optional<float> fallback, float lo, float hi) const {
        const toml::node* n = node(key);
        if (!n) {
            if (fallback) return *fallback;
            fail(key, "missing");
        }
        double v = 0;
        // Whole numbers are tried on their own because value_exact does not convert: 5 is an
        // integer in TOML and 5.0 a float, and both must be accepted here.
        if (auto i = n->value_exact<int64_t>()) {
            v = static_cast<double>(*i);
        } else if (auto d = n->value_exact<double>()) {
            v = *d;
        } else {
            fail(key, "must be a number", n);
        }
        // Compared as the float it is kept as, so a limit written in the file (2.4) is inside.
        const float f = static_cast<float>(v);
        // The finite test is needed because TOML allows nan, which compares false with both limits
        // and would pass the range test. Comparing v itself would refuse a bay width of 2.4, as
        // 2.4f is about 2.4000001.
        if (!std::isfinite(v) || f < lo || f > hi) {
            std::ostringstream m;
            m << "must be between " << lo << " and " << hi << ", not " << v;
            fail(key, m.str(), n);
        }
        return static_cast<float>(v);
    }

    int integer(const char* key, int fallback, int lo, int hi) const {
        const toml::node* n = node(key);
        if (!n) return fallback;
        auto i = n->value_exact<int64_t>();
        if (!i) fail(key, "must be a whole number", n);
        // Tested at 64 bits, before the cast to int could cut a huge value down into the range.
        if (*i < lo || *i > hi) {
            fail(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi), n);
        }
        return static_cast<int>(*i);
    }

    bool boolean(const char* key, bool fallback) const {
        const toml::node* n = node(key);
        if (!n) return fallback;
        auto b = n->value_exact<bool>();
        if (!b) fail(key, "must be true or false", n);
        return *b;
    }

    std::string text(const char* key, std::optional<std::string> fallback) const {
        const toml::node* n = node(key);
        if (!n) {
            if (fallback) return *fallback;
            fail(key, "missing");
        }
        auto s = n->value_exact<std::string>();
        if (!s) fail(key, "must be a text in quotes", n);
        return *s;
    }

    // The child gets the node's own source, so a key missing from it is reported at that table,
    // not at its parent.
    Reader table(const char* key) const {
        const toml::node* n = node(key);
        if (!n) fail(key, "missing (a [" + std::string(key) + "] table)");
        if (!n->is_table()) fail(key, "must be a table", n);
        return Reader(*n->as_table(), join(key), file_, n->source());
    }

    // An absent list is not an error and calls `each` zero times; a caller that needs entries
    // checks for itself, as read does for the route. Entries are handed over in file order, and
    // the Reader passed to `each` lives only for that call.
    template <class Each>
    void tables(const char* key, Each each) const {
        const toml::node* n = node(key);
        if (!n) return;
        const toml::array* arr = n->as_array();
        if (!arr) fail(key, "must be a list of tables ([[" + std::string(key) + "]])", n);
        if (arr->size() > kMaxLevelEntries) {
            fail(key,
                 std::to_string(arr->size()) + " entries; a level holds at most " +
                     std::to_string(kMaxLevelEntries),
                 n);
        }
        int i = 0;
        for (const toml::node& item : *arr) {
            const std::string p = join(key) + "[" + std::to_string(i) + "]";
            // fail adds this table's path itself, so it gets only the key and index, not p, which
            // already holds that path.
            if (!item.is_table())
                fail(std::string(key) + "[" + std::to_string(i) + "]", "must be a table", &item);
            each(Reader(*item.as_table(), p, file_, item.source()));
            ++i;
        }
    }

    Placement placement() const {
        Placement p;
        p.x = number("x", std::nullopt, -500, 500);
        p.z = number("z", std::nullopt, -500, 500);
        p.yaw = number("yaw", 0.0f, -360, 360);
        p.y = number("y", 0.0f, 0, 20);
        return p;
    }

private:
    std::string join(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    const toml::table& table_;
    std::string path_;
    std::string file_;
    toml::source_region where_;
};

LevelObstacle::Kind obstacle_kind(const Reader& r, const std::string& s) {
    if (s == "cone") return LevelObstacle::Kind::Cone;
    if (s == "wall") return LevelObstacle::Kind::Wall;
    if (s == "pillar") return LevelObstacle::Kind::Pillar;
    if (s == "parked_car") return LevelObstacle::Kind::ParkedCar;
    if (s == "kerb") return LevelObstacle::Kind::Kerb;
    r.fail("kind", "unknown kind \"" + s + "\" (cone, wall, pillar, parked_car, kerb)",
           r.node("kind"));
}

// A level object's row of the table: its common keys, then its own.
LevelThing level_thing(const Reader& o) {
    LevelThing t;
    t.component = o.text("component", std::nullopt);
    // The kind has to be known before allow can run, since its row says which extra keys are
    // accepted.
    const LevelObjectSchema* kind = find_level_object_schema(t.component);
    if (!kind) {
        std::string list;
        for (const LevelObjectSchema& k : level_object_schemas())
            list += (list.empty() ? "" : ", ") + std::string(k.component);
        o.fail("component", "unknown level object \"" + t.component + "\" (" + list + ")",
               o.node("component"));
    }
    std::vector<std::string> keys = {"component", "x", "z", "yaw", "y", "width", "length"};
    for (const ObjectKey& k : kind->keys) keys.push_back(k.name);
    o.allow(keys);
    // Read before the kind's own keys, whose defaults may copy x, z or y from it.
    t.at = o.placement();
    t.width = o.number("width", 3.0f, 0.2f, 60.0f);
    t.length = o.number("length", 3.0f, 0.2f, 60.0f);
    for (const ObjectKey& k : kind->keys) {
        switch (k.type) {
            case ObjectKey::Type::Text:
                t.texts[k.name] =
                    o.text(k.name, k.required ? std::nullopt : std::optional<std::string>(""));
                break;
            case ObjectKey::Type::Whole:
                // integer has no required form and would quietly return the fallback, so a missing
                // key is caught here.
                if (k.required && !o.node(k.name)) o.fail(k.name, "missing");
                t.numbers[k.name] = static_cast<float>(
                    o.integer(k.name, static_cast<int>(k.fallback), static_cast<int>(k.lo),
                              static_cast<int>(k.hi)));
                break;
            case ObjectKey::Type::Number: {
                // A string_view must not be built from a null pointer, which same_as is for keys
                // that copy no coordinate.
                const std::string_view same_as = k.same_as ? k.same_as : "";
                const float same = same_as == "x"   ? t.at.x
                                   : same_as == "z" ? t.at.z
                                   : same_as == "y" ? t.at.y
                                                    : k.fallback;
                // For a FirstFloor at y = 3 with no a_y, same is 3 and the mark gets height 3; a_y
                // = 0 in the file still wins, as the fallback serves only absent keys.
                t.numbers[k.name] = o.number(
                    k.name, k.required ? std::nullopt : std::optional<float>(same), k.lo, k.hi);
                break;
            }
        }
    }
    return t;
}

LevelData read(const toml::table& root, const std::string& file, int number) {
    Reader r(root, "", file, root.source());
    // The top-level keys are checked first, so a misspelt table name is reported as unknown rather
    // than as a missing [start].
    r.allow({"name", "goal_text", "night", "start", "goal", "obstacles", "objects", "route"});
    LevelData d;
    d.number = number;
    d.file = file;
    d.name = r.text("name", std::nullopt);
    d.goal_text = r.text("goal_text", std::string());
    d.night = r.boolean("night", false);
    {
        Reader s = r.table("start");
        s.allow({"x", "z", "yaw", "y"});
        d.start = s.placement();
    }
    {
        Reader g = r.table("goal");
        g.allow({"kind", "x", "z", "yaw", "y", "width", "length"});
        const std::string kind = g.text("kind", std::nullopt);
        if (kind == "bay") {
            d.goal = LevelData::Goal::Bay;
        } else if (kind == "trigger") {
            d.goal = LevelData::Goal::Trigger;
        } else {
            g.fail("kind", "unknown goal \"" + kind + "\" (bay, trigger)", g.node("kind"));
        }
        d.goal_at = g.placement();
        d.bay_width = g.number("width", d.bay_width, 2.4f, 8.0f);
        d.bay_length = g.number("length", d.bay_length, 4.6f, 12.0f);
    }
    r.tables("obstacles", [&](const Reader& o) {
        o.allow({"kind", "x", "z", "yaw", "y", "length", "car", "hits"});
        LevelObstacle ob;
        ob.kind = obstacle_kind(o, o.text("kind", std::nullopt));
        ob.at = o.placement();
        // 0 stays in the data as the mark for the kind's usual size; no length is filled in here.
        ob.length = o.number("length", 0.0f, 0.0f, 200.0f);
        ob.car = o.integer("car", 0, 0, 6);
        ob.counts_hits = o.boolean("hits", true);
        d.obstacles.push_back(ob);
    });
    r.tables("objects", [&](const Reader& o) { d.things.push_back(level_thing(o)); });
    r.tables("route", [&](const Reader& p) {
        p.allow({"x", "z", "reverse"});
        RoutePoint rp;
        rp.x = p.number("x", std::nullopt, -500, 500);
        rp.z = p.number("z", std::nullopt, -500, 500);
        rp.reverse = p.boolean("reverse", false);
        d.route.push_back(rp);
    });
    // Catches both a file without a route and one with an empty list, as tables returns quietly
    // for each.
    if (d.route.empty())
        r.fail("route", "missing: every level needs its solution route ([[route]])");
    return d;
}

}  // namespace

std::string LevelError::text() const {
    std::string where = file;
    if (line > 0) where += ":" + std::to_string(line) + ":" + std::to_string(column);
    return where + ": " + (key.empty() ? "" : key + ": ") + message;
}

LevelResult parse_level(std::string_view toml_text, const std::string& file, int number) {
    try {
        toml::table root = toml::parse(toml_text, file);
        return read(root, file, number);
    } catch (const toml::parse_error& e) {
        // A syntax error belongs to no key, so the key is empty and text() leaves it out.
        return LevelError{file, static_cast<int>(e.source().begin.line),
                          static_cast<int>(e.source().begin.column), "",
                          std::string(e.description())};
    } catch (const Problem& p) {
        return p.error;
    }
}

LevelResult load_level(const std::filesystem::path& path, int number) {
    std::ifstream in(path, std::ios::binary);
    const std::string name = path.filename().string();
    if (!in) return LevelError{name, 0, 0, "", "cannot read " + path.string()};
    std::stringstream text;
    text << in.rdbuf();
    return parse_level(text.str(), name, number);
}

std::filesystem::path level_file_path(int number) {
    char name[32];
    // Level 3 gives level03.toml; a number of three digits is written in full, as 02 sets only the
    // least width.
    std::snprintf(name, sizeof name, "level%02d.toml", number);
    return asset_folder() / "levels" / name;
}

}  // namespace qv
