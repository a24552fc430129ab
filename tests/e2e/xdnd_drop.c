/* Drops one file on a window the way a file manager does, over the XDND protocol: enter,
 * position, drop, then hands the file's URI over when the target asks for it.
 * Usage: zo-xdnd-drop WINDOW_ID ROOT_X ROOT_Y PATH. Exits 0 once the target says it finished. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Acts as the source side of one drag and drop: it announces the file, waits for the target's
   answer, drops, serves the data and leaves once the target reports that it finished. A single
   event loop drives all this, with a flag recording whether the drop was sent. The connection and
   both windows are shared with the message helper, so they must be set before it is called. */
static Display* display;
static Window source, target;

/* Each message carries the source window in its first slot, which tells the target whom to answer.
   The flush sends it at once. */
static void send_message(Atom type, long l1, long l2, long l3, long l4) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)source;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &e);
  XFlush(display);
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fputs("usage: zo-xdnd-drop WINDOW_ID ROOT_X ROOT_Y PATH\n", stderr);
    return 2;
  }
  display = XOpenDisplay(NULL);
  if (!display) {
    fputs("zo-xdnd-drop: no display\n", stderr);
    return 1;
  }
  /* Base 0 accepts the id in decimal or as hexadecimal with 0x. */
  target = (Window)strtoul(argv[1], NULL, 0);
  const long x = atol(argv[2]), y = atol(argv[3]);
  char uri[4096];
  snprintf(uri, sizeof uri, "file://%s\r\n", argv[4]);
  /* Never mapped: it exists only to own the selection and receive events. */
  source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom enter = XInternAtom(display, "XdndEnter", False), position = XInternAtom(display, "XdndPosition", False),
             status = XInternAtom(display, "XdndStatus", False), drop = XInternAtom(display, "XdndDrop", False),
             finished = XInternAtom(display, "XdndFinished", False), selection = XInternAtom(display, "XdndSelection", False),
             copy = XInternAtom(display, "XdndActionCopy", False), list = XInternAtom(display, "text/uri-list", False),
             aware = XInternAtom(display, "XdndAware", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long version = 5;
  if (XGetWindowProperty(display, target, aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) != Success ||
      count == 0) {
    fputs("zo-xdnd-drop: the window takes no drops (no XdndAware)\n", stderr);
    return 1;
  }
  /* Uses the lower of the two protocol versions, so 4 from the target lowers 5 to 4. */
  if (data[0] < version) version = data[0];
  XFree(data);
  /* Ownership comes first, because the target fetches the data by asking the selection's owner. */
  XSetSelectionOwner(display, selection, source, CurrentTime);
  /* The version sits in the top byte. The low bit stays clear, meaning the offered types fit in
     the message itself. */
  send_message(enter, version << 24, (long)list, 0, 0);
  /* The root position is packed as x above y: 300, 200 gives 300 * 65536 + 200 = 19661000. */
  send_message(position, 0, (x << 16) | y, CurrentTime, (long)copy);
  const time_t deadline = time(NULL) + 10;
  int dropped = 0;
  while (time(NULL) < deadline) {
    /* XNextEvent would block past the deadline, so an empty queue is polled every 10 ms. */
    if (!XPending(display)) {
      struct timespec pause = {0, 10000000};
      nanosleep(&pause, NULL);
      continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == ClientMessage && e.xclient.message_type == status && !dropped) {
      /* Bit 0 says whether the target accepts a drop at this position. */
      if (!(e.xclient.data.l[1] & 1)) {
        fputs("zo-xdnd-drop: the window refused the drop\n", stderr);
        return 1;
      }
      send_message(drop, 0, CurrentTime, 0, 0);
      dropped = 1;
    } else if (e.type == SelectionRequest) {
      XSelectionRequestEvent* r = &e.xselectionrequest;
      /* The property is written before the notification, since the target reads it on being
         notified. */
      XChangeProperty(display, r->requestor, r->property, list, 8, PropModeReplace, (unsigned char*)uri,
                      (int)strlen(uri));
      XEvent reply;
      memset(&reply, 0, sizeof reply);
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = r->requestor;
      reply.xselection.selection = r->selection;
      reply.xselection.target = r->target;
      reply.xselection.property = r->property;
      reply.xselection.time = r->time;
      XSendEvent(display, r->requestor, False, NoEventMask, &reply);
      XFlush(display);
    } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
      XCloseDisplay(display);
      return 0;
    }
  }
  /* The flag tells a target that accepted but never finished from one that never replied. */
  fputs(dropped ? "zo-xdnd-drop: the window never finished the drop\n" : "zo-xdnd-drop: the window never answered\n",
        stderr);
  return 1;
}
