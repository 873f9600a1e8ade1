#pragma once

namespace qv {

class Console;

// Makes every class-wide field readable with the console's "field" command, as
// "Owner.field" (for example "Gamemanager.counter").
void register_shared_level_flags(Console& console);

}  // namespace qv
