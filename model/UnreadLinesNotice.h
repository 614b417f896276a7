#pragma once

namespace kivo {

class SaveOutcome;

// Tells the user which files whose reading passed over lines were copied aside before
// they changed, or could not be, as the outcome names them: one box for all, so that a
// command that saves many such files shows one box and not one for each. Nothing when
// the outcome names none.
void showUnreadLinesNotice(const SaveOutcome &outcome);

} // namespace kivo
