#pragma once

// The toolkit's own messages (start-up warnings such as a missing XDG_RUNTIME_DIR) are not the
// pet's errors. They stay on standard error, where the toolkit writes them: the terminal, or the
// session's journal. Only where standard error is the error log itself (a development run that
// left its terminal) does each become a whole entry of its own, tagged "qt", so that the log stays
// a list of tagged entries and none of them is taken for a failure of the pet.
// Call before the application object, to catch the toolkit's start-up.
void tag_toolkit_messages_in_log();
