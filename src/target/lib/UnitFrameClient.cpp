/*
 * Finds a running unit through its socket folder, checks through a hello that it is the device
 * asked for, and asks it for one display frame, turning each failure into a message for the user.
 */
#include "target/lib/UnitFrameClient.h"

#include <memory>

#include "target/lib/CUnitConnection.h"
#include "target/lib/UnitSocketDir.h"

namespace zq::target {

namespace {

std::unique_ptr<CUnitConnection> ConnectDevice(const std::string& dir, int n) {
  auto c = CUnitConnection::Connect(UnitSocketPath(dir, n));
  proto::HelloInfo info;
  // The hello must name device n with second 0, so a socket that answers as another device is not
  // taken.
  if (!c || !c->Hello(info) || info.first != n || info.second != 0) return nullptr;
  return c;
}

}  // namespace

bool FetchUnitFrame(int first, int second, proto::DisplayFrame& frame, std::string& error) {
  return FetchUnitFrame(UnitSocketDirectory(), first, second, frame, error);
}

bool FetchUnitFrame(const std::string& dir, int first, int second, proto::DisplayFrame& frame, std::string& error) {
  if (!SocketDirectoryIsSafe(dir)) {
    error = "no development unit is running (" + dir + " is missing or open to other users)";
    return false;
  }
  const bool anyUnit = first == -1 && second == -1;
  std::unique_ptr<CUnitConnection> unit;
  if (anyUnit) {
    // Socket numbers come in ascending order, so the lowest-numbered unit that answers is used.
    for (int n : ListUnitSockets(dir))
      if ((unit = ConnectDevice(dir, n))) break;
  } else if (second == 0 && first >= kFirstDeviceNumber && first <= kLastDeviceNumber) {
    unit = ConnectDevice(dir, first);
  }
  if (!unit) {
    error = anyUnit ? std::string("no development unit answers")
                    : "device " + std::to_string(first) + "-" + std::to_string(second) + " does not answer";
    return false;
  }
  CUnitConnection::Answer answer;
  if (!unit->Request(proto::Op::DisplayFrame, nullptr, 0, nullptr, 0, answer)) {
    error = "the unit stopped answering";
    return false;
  }
  // An old unit answers the unknown operation with this status, which is told apart from a
  // malformed picture.
  if (answer.status == proto::Status::UnknownOperation) {
    error = "the unit is too old to send its picture";
    return false;
  }
  if (answer.status != proto::Status::Ok ||
      !proto::DecodeDisplayFrame(answer.payload.data(), answer.payload.size(), frame)) {
    error = "the unit's answer is not a picture";
    return false;
  }
  return true;
}

}  // namespace zq::target
