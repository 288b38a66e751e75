/*
 * Turns the exceptions a callable throws into a message box or silence; one that matches none of
 * the three caught types still passes through to the caller.
 */
#include "ShowErrors.h"

#include <exception>

#include "app/ProgramStart.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"

void RunShowingErrors(const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (const EAbort&) {
        // The user stopped it: nothing to tell.
    } catch (const Exception& E) {
        Dialogs().MessageBox(E.Message(), ApplicationTitle, MB_OK | MB_ICONHAND);
    } catch (const std::exception& E) {
        Dialogs().MessageBox(E.what(), ApplicationTitle, MB_OK | MB_ICONHAND);
    }
}
