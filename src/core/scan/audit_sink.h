#pragma once
// The audit's hooks on the fast scan (see scan_sink.h for what each is
// told and when): the date range's test on a connect line, the calls at
// speeds outside the table, every line holding "downloaded from" and the
// reason it was not counted, the call figures (days, hours, files,
// callers), into the tallies of the node being read. The same figures as
// the audit's plain rules (audit_rules.h) give line by line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/calendar_date.h"
#include "core/scan/audit_rules.h"
#include "core/scan/audit_tallies.h"
#include "core/scan/call_figures.h"
#include "core/scan/call_figures_counter.h"
#include "core/scan/not_counted.h"
#include "core/transfer_tallies.h"

namespace baudstat {

class AuditSink {
 public:
  static constexpr bool kEveryLine = true;

  AuditSink(const DateRange& range, AuditTallies& audit, OtherCall& other)
      : range_(&range), audit_(&audit), other_(&other), figures_(audit.calls), callFigures_(range.callFigures) {}

  // Connect lines.
  bool AdmitsCall(std::string_view date) {
    // The call figures date the call this line opens by it.
    callDate_ = date;
    if (!range_->IsSet()) return true;
    // Calls come many a day: the last date's verdict is kept.
    if (date.size() == kDateLength && lastDateHeld_ && std::memcmp(date.data(), lastDate_, kDateLength) == 0) {
      return lastAdmitted_;
    }
    return TestDate(date);
  }
  void CallLeftOut(std::string_view line, std::string_view speed);
  void CallAtKnownSpeed(std::string_view line, int speedIndex) {
    other_->open = false;
    CallOpened(line, BaudRates[speedIndex]);
  }
  void CallAtOtherSpeed(std::string_view line, std::string_view speed);

  // Download lines in a call at a known speed.
  void Counted(std::string_view line, size_t, int, int32_t) {
    ++audit_->downloadLines;
    if (callFigures_) figures_.DownloadOfCall(other_->facts, line);
  }
  void NotCounted(std::string_view, NotCountedReason reason) {
    ++audit_->downloadLines;
    audit_->NotCounted(reason);
  }

  // Lines outside a call at a known speed.
  void DownloadOutsideCall(std::string_view line, std::string_view name, std::string_view cps);
  // A separator ends a call at another speed, or one the range left out.
  bool WantsSeparatorOutsideCall() const { return other_->open || other_->facts.leftOut; }
  void SeparatorOutsideCall(std::string_view) {
    if (other_->open) {
      other_->open = false;
    } else {
      EndLeftOutCall(other_->facts);
    }
  }

  void ReadByRules(std::string_view line, TransferTallies& tallies, CallState& call) {
    ReadAuditLine(line, *range_, AuditState{tallies, call, *audit_, *other_});
    // The line may have opened a call the counter did not see.
    figures_.Forget();
  }

 private:
  static constexpr size_t kDateLength = 8;
  bool TestDate(std::string_view date);
  void CallOpened(std::string_view line, int32_t bps) {
    if (callFigures_) return figures_.CallOpened(other_->facts, line, callDate_, bps);
    EndLeftOutCall(other_->facts);
  }

  // The cells of the names and speeds met lately, by their bytes: a board
  // names few protocols at few other speeds, and each download then costs
  // one look here instead of a search of the names and of their speeds.
  // Only for the lines of one run of lines: the cells belong to tallies
  // that no one else changes meanwhile.
  struct RecentCell {
    ShortKey name;
    int32_t bps = 0;
    OtherSpeedCell* cell = nullptr;
  };
  static constexpr size_t kRecentCells = 16;
  void CountOther(std::string_view name, int32_t bps, int32_t cps);

  const DateRange* range_;
  AuditTallies* audit_;
  OtherCall* other_;
  CallFiguresCounter figures_;
  bool callFigures_;  // an export is asked for
  // The date text of the connect line being read.
  std::string_view callDate_;
  // The last date text tested against the range, and its verdict.
  char lastDate_[kDateLength] = {};
  bool lastDateHeld_ = false;
  bool lastAdmitted_ = false;
  std::array<RecentCell, kRecentCells> recent_{};
};

}  // namespace baudstat
