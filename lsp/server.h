// tolvane --lsp: the editor service. Settings texts checked as the user types, over the
// language server protocol (JSON-RPC messages framed by Content-Length) on standard input and
// output: the errors and warnings of --check as diagnostics, completion of names and values,
// their explanations, the lines by group, the did-you-mean as a quick fix, and formatting.
// Nothing but protocol goes to the output; the service's own log goes to `log`.
#pragma once

#include "base/features.h"
#include "lsp/framing.h"

namespace tolvane {

#if TOLVANE_HAVE_JSON
// Serves the editor until it says exit or the input ends: exit status 0 after a shutdown
// request, 1 otherwise.
int run_language_server(ByteInput& input, ByteOutput& output, ByteOutput& log);
#endif

}  // namespace tolvane
