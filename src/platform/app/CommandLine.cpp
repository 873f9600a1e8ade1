/*
 * Turns the launch arguments into launch options, a help request or an error text, and leaves
 * acting on them to the caller. One pass runs left to right and ends at the first problem or at a
 * help request; a repeated option keeps its last value. The usage text is written by hand, so a
 * new option has to be added in both places.
 */
#include "platform/app/CommandLine.h"

#include <charconv>

namespace qv {

std::string usage_text() {
    return "usage: quorvale [options]\n"
           "  --headless        run without a window, sound or GL (frames of 1/60 s)\n"
           "  --console         read JSON commands on standard input, answer on output\n"
           "  --data-dir DIR    keep the saved progress in DIR\n"
           "  --assets DIR      read levels and fonts from DIR (found beside the game otherwise)\n"
           "  --scene NAME      start in scene NAME instead of MainMenu\n"
           "  --frames N        with --headless and no --console: run N frames, then exit\n"
           "  --replay FILE     play a recorded run; with --headless as fast as it goes, then\n"
           "                    print its outcome as one JSON line\n"
           "  --help            show this text\n";
}

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    LaunchOptions o;
    // An argument starting with "--" counts as a missing value, so "--scene --headless" is an
    // error and not a scene called "--headless". A single dash passes: "--frames -5" gets as far
    // as the range check. On success `i` moves onto the value, so the loop steps over it.
    auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            out.error = "option '" + flag + "' needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // Starts at 0, so `args` must not include the program name: it would be refused as an unknown
    // option.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out.help = true;
            return out;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--console") {
            o.console = true;
        } else if (a == "--data-dir") {
            const std::string* v = value(i, a);
            if (!v) return out;
            o.data_dir = *v;
        } else if (a == "--assets") {
            const std::string* v = value(i, a);
            if (!v) return out;
            o.assets = *v;
        } else if (a == "--scene") {
            const std::string* v = value(i, a);
            if (!v) return out;
            o.scene = *v;
        } else if (a == "--replay") {
            const std::string* v = value(i, a);
            if (!v) return out;
            o.replay = *v;
        } else if (a == "--frames") {
            const std::string* v = value(i, a);
            if (!v) return out;
            long n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // The end check refuses leftovers: "12x" parses as 12 but stops before the x. Empty
            // text and overflow show up in `ec`.
            if (ec != std::errc() || end != v->data() + v->size() || n < 0) {
                out.error = "option '--frames' needs a whole number of frames, not '" + *v + "'";
                return out;
            }
            o.frames = n;
        } else {
            out.error = "unknown option '" + a + "'";
            return out;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (!o.replay.empty() && o.console) {
        out.error = "--replay plays a run by itself; it does not take --console";
        return out;
    }
    out.options = o;
    return out;
}

}  // namespace qv
