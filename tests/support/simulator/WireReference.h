#pragma once

// WireReference: the frames each simulated mixer exchanged, compared with a
// reference recorded earlier, so that a change of the program's shape can be
// shown to leave the wire unchanged.
//
// A trace leaves out what depends on timing: keep-alive pings and the meter
// stream (both paced by clocks), sequence numbers (shifted by the pings) and
// times; words that read as a Unix time near now are masked, runs of equal
// frames (busy polls until a time bound, resends) count as one, and each
// direction is written on its own, since the two interleave as the threads
// happen to run. Long payloads show their first words, then the rest by
// length and checksum; a file chunk shows only its header before that. The
// last frame of each direction races the mixer's stop at
// the end of a test, so it may be missing or followed by one more.
//
// With TESSARA_WIRE_REFERENCE set to a folder (the test
// protocol_wire_reference does so), each mixer compares its trace when it
// stops with <folder>/<program>/<test function>[-<data tag>]-<n>.txt
// (n counting the mixers of that test row) and fails the running test when
// they differ. With TESSARA_WIRE_UPDATE=1 as well, it merges its trace into
// that file instead: run each test program a few times (alone and beside
// others) to record a reference; what varied between the runs becomes a
// pattern. A reference line
// matches a trace line word by word; "*" matches any one word, a closing "**"
// any rest, and a line that starts with "? " may be missing.

#include <QList>
#include <QStringList>

struct SimFrame;

namespace WireReference {

QStringList trace(const QList<SimFrame>& frames);
bool lineMatches(const QString& pattern, const QString& line);
bool matches(const QStringList& reference, const QStringList& trace);
QStringList merge(const QStringList& reference, const QStringList& trace);
// Compares (or merges, see above) when the environment asks for it.
void check(const QList<SimFrame>& frames);

} // namespace WireReference
