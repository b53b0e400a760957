/*
 * Holds each zqcad command's help page as a fixed string and picks one by command name. PrintHelp
 * maps an empty name or "help" to the overview and each known command to its own page, written to
 * standard output with status 0. An unknown name gets an error with the overview on standard error
 * and status 2, the wrong-command-line status the overview itself announces. AsksForHelp
 * recognises only the exact words "--help" and "-h".
 */
#include "cli/CliHelp.h"

#include <cstdio>

namespace zq::cli {
namespace {

// The general page. It is also appended to the unknown-command error, so a mistyped command still
// shows the valid ones.
constexpr const char* kOverview =
    "usage: zqcad COMMAND ...\n"
    "       zqcad COMMAND --help     one command's options\n"
    "\n"
    "commands:\n"
    "  info FILE                    what a file holds\n"
    "  convert IN OUT [options]     read IN by its extension, write OUT by its extension\n"
    "  render IN OUT.png [options]  draw IN as the editor shows it\n"
    "  target SUBCOMMAND ...        the development unit: list, send, read, frame\n"
    "  preview PROJECT.dpw OUT.png  a project's picture as the unit shows it, without a unit\n"
    "\n"
    "files:\n"
    "  characters  .acg .cgx (read, write); .bmp .png (read through the picture import)\n"
    "  palettes    .acl (read, write); .dcl .col (read); .png (swatch picture, read and write)\n"
    "  screens     .asc (read, write); .scr (read)\n"
    "  OBJs        .aob (read, write); .obj (read)\n"
    "\n"
    "Messages go to standard error and name the file; a failure exits with status 1, a wrong\n"
    "command line with status 2.\n";

// Each page is one literal ending in a newline, so PrintHelp can print it with fputs without
// adding anything.
constexpr const char* kInfo =
    "usage: zqcad info FILE\n"
    "\n"
    "Prints what FILE holds: for characters the bank's kind, its characters and the related\n"
    "palette; for palettes the format and the 256 colours; for screens the size, mode, cells\n"
    "and link; for OBJs the sequences, animations and character file. Pictures (.bmp, .png)\n"
    "are shown as the bank their import would make.\n";

// The options listed here must match what the convert handlers read. The OBJ option is written
// "--link=" with an equals sign because the OBJ Convert matches that prefix in the raw arguments
// instead of calling Option.
constexpr const char* kConvert =
    "usage: zqcad convert IN OUT [options]\n"
    "\n"
    "Reads IN by its extension and writes OUT by its extension:\n"
    "  characters  .acg .cgx .bmp .png  ->  .acg .cgx\n"
    "  palettes    .acl .dcl .col .png  ->  .acl .png\n"
    "  screens     .asc .scr            ->  .asc\n"
    "  OBJs        .aob .obj            ->  .aob\n"
    "\n"
    "pictures (.bmp, .png) into characters:\n"
    "  --colours, --colors   take the picture's colours: a 4- or 8-bit picture's colour table,\n"
    "                        a colour picture's first 256 colours in order of appearance,\n"
    "                        none from a picture of 1 or 2 bits\n"
    "  --palette-out P.acl   write those colours to the palette file P.acl and link it from\n"
    "                        the bank, unless --palette names another (implies --colours)\n"
    "  --wrap                fold what sticks out to the right into further character rows\n"
    "  --full                a screen-only full 8-bit bank of 1024 characters\n"
    "  A palette PNG keeps its colour numbers exactly; grey and colour pictures are mapped as\n"
    "  24-bit bitmaps, transparent parts counting as white.\n"
    "\n"
    "characters:\n"
    "  --palette P.acl       the related palette stored in the written bank\n"
    "\n"
    "palettes:\n"
    "  OUT.png               the 16 x 16 swatch, palette p in row p, colour c in column c,\n"
    "                        an indexed picture with the 256 colours\n"
    "  --zoom N              the side of each square in dots, 1 to 16 (default 8)\n"
    "  --rgb                 a 24-bit picture instead of an indexed one\n"
    "  IN.png                an indexed picture gives its colours in order; any other is read\n"
    "                        as a swatch, each of the 16 x 16 squares sampled at its centre\n"
    "\n"
    "OBJs:\n"
    "  --link=CHARACTERS.acg the character file of a legacy .obj, which names none\n";

// The zoom range 1 to 16 matches ParseZoom's check. The defaults named here, 1 for render and 8
// for a palette swatch, are the fallbacks those handlers pass to ParseZoom.
constexpr const char* kRender =
    "usage: zqcad render IN OUT.png [options]\n"
    "\n"
    "Draws IN as the editor shows it into an indexed PNG: the colour numbers with the 256\n"
    "colours as its palette (4 bits per dot for a 4-bit bank whose characters all use\n"
    "palette 0), so that the picture imported again gives the same characters.\n"
    "\n"
    "all:\n"
    "  --zoom N              enlarge N times, 1 to 16 (default 1)\n"
    "  --rgb                 a 24-bit colour picture instead of an indexed one\n"
    "\n"
    "characters (.acg .cgx .bmp .png; pictures take convert's import options):\n"
    "  --palette P.acl       the colours to draw with (default: the related palette when it\n"
    "                        exists, else the default greys)\n"
    "  --grid                draw the character grid as the view does (a 24-bit picture,\n"
    "                        one dot wider and higher)\n"
    "\n"
    "screens (.asc .scr), drawn with the linked characters and their palette:\n"
    "  --palette P.acl       the colours to draw with instead\n"
    "\n"
    "OBJs (.aob), the 256 x 256 sequence area with the origin at its centre:\n"
    "  --seq N               the sequence to draw (default 0)\n"
    "\n"
    "palettes (.acl .dcl .col): the 16 x 16 swatch, as convert writes it; --zoom is the side\n"
    "of each square (default 8).\n";

// The address forms, the 64 MiB limit and the device form are only described here; nothing in this
// file checks them.
constexpr const char* kTarget =
    "usage: zqcad target list\n"
    "       zqcad target send PROJECT.dpw [--device A-B] [--no-start]\n"
    "       zqcad target read ADDRESS SIZE OUT [--device A-B]\n"
    "       zqcad target frame OUT.png [--device A-B]\n"
    "\n"
    "  list                  the development units that answer, as the editor lists them\n"
    "  send PROJECT.dpw      the project's characters, screens, OBJs and palettes to a unit\n"
    "  read ADDRESS SIZE OUT SIZE bytes of the unit's memory from ADDRESS into the file OUT\n"
    "                        (decimal, or hexadecimal with 0x; at most 64 MiB)\n"
    "  frame OUT.png         the picture the unit shows, as a 24-bit PNG\n"
    "\n"
    "  --device A-B          the unit, as the list shows it (default: the editor's choice)\n"
    "  --no-start            send: the unit already runs the companion program; do not\n"
    "                        start it first (which waits for the unit's reset)\n";

// The preview page names its single option; like the other pages, it is chosen only by the exact
// command word "preview".
constexpr const char* kPreview =
    "usage: zqcad preview PROJECT.dpw OUT.png [--frame N]\n"
    "\n"
    "Draws the project as a development unit would show it, without any unit, into a 24-bit\n"
    "PNG of the console's screen.\n"
    "\n"
    "  --frame N             the animation tick to draw (default 0)\n";

}  // namespace

// The match is exact, so "-H" or "--Help" are not help requests. The word "help" used as the
// command is handled by PrintHelp instead.
bool AsksForHelp(const std::string& word) { return word == "--help" || word == "-h"; }

int PrintHelp(const std::string& command) {
  // The conditions are tested in order. An empty command and "help" both select the overview; any
  // word not listed leaves text null.
  const char* text = command.empty() || command == "help" ? kOverview
                     : command == "info"                  ? kInfo
                     : command == "convert"               ? kConvert
                     : command == "render"                ? kRender
                     : command == "target"                ? kTarget
                     : command == "preview"               ? kPreview
                                                          : nullptr;
  if (!text) {
    // The unknown name is quoted back and followed by the whole overview, all on standard error,
    // so nothing reaches standard output.
    std::fprintf(stderr, "zqcad: there is no command \"%s\".\n\n%s", command.c_str(), kOverview);
    return 2;
  }
  std::fputs(text, stdout);
  // Printing a requested page counts as success, unlike the unknown-command case above.
  return 0;
}

}  // namespace zq::cli
