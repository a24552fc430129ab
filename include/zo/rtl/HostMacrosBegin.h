// Included first by every public header, with HostMacrosEnd.h last: a host's macros whose names
// our headers use as plain identifiers (Xlib's Status, None, True, Expose, ...; Qt's signals,
// emit, ...) are set aside while our declarations are read and restored afterwards, so a host
// may include its window system's headers before or after ours. No include guard: it runs once
// per header.
#pragma push_macro("Status")
#pragma push_macro("None")
#pragma push_macro("Bool")
#pragma push_macro("True")
#pragma push_macro("False")
#pragma push_macro("Success")
#pragma push_macro("Always")
#pragma push_macro("Expose")
#pragma push_macro("KeyPress")
#pragma push_macro("KeyRelease")
#pragma push_macro("ButtonPress")
#pragma push_macro("ButtonRelease")
#pragma push_macro("CursorShape")
#pragma push_macro("FocusIn")
#pragma push_macro("FocusOut")
#pragma push_macro("Above")
#pragma push_macro("Below")
#pragma push_macro("Complex")
#pragma push_macro("CurrentTime")
#pragma push_macro("signals")
#pragma push_macro("slots")
#pragma push_macro("emit")
#pragma push_macro("foreach")
#pragma push_macro("forever")
#undef Status
#undef None
#undef Bool
#undef True
#undef False
#undef Success
#undef Always
#undef Expose
#undef KeyPress
#undef KeyRelease
#undef ButtonPress
#undef ButtonRelease
#undef CursorShape
#undef FocusIn
#undef FocusOut
#undef Above
#undef Below
#undef Complex
#undef CurrentTime
#undef signals
#undef slots
#undef emit
#undef foreach
#undef forever
