// The settings that a job's tables are written with: one value per job, built once from the
// stored settings or the command line, and handed to the conversion, the report and the
// archive's sidecar alike.
#pragma once

#include <cstdint>
#include <string>

#include <vector>

#include "channels.h"
#include "dump_format.h"
#include "uGlobal.h"

namespace uZRControl {

struct TableSettings {
  uint8_t filterIndex = 1;     // 1 TXT, 2 CSV; any other writes no table
  std::string fieldSeparator;  // UTF-8, as FieldSeparator
  std::string decimalChar;     // UTF-8; its first character stands for "."; none keeps "."
  uGlobal::CheckedArray<uint8_t, 21> decimalsDevice;
  uGlobal::CheckedArray<uint8_t, 21> decimalsDiagnosis;
  std::string decimalsDeviceText;     // the digits that decimalsDevice was read from, as the
  std::string decimalsDiagnosisText;  // settings hold them (the archive's sidecar shows them)
  // The names of the value columns of device and diagnosis records, UTF-8, ";" between two
  // names; empty, or a name left empty, takes the default name (ColumnName).
  std::string columnNamesDevice;
  std::string columnNamesDiagnosis;
  // Where a record starts whose heading holds no date, as Datum/Beginn holds it
  // ("2024-05-14 08:00", "14.05.2024"; uGlobal::ParseStart); "" none: such records keep "day N".
  std::string start;
  // The channel profile the run uses (its name, "" none) and the channels of its value columns
  // by record kind, as uGlobal::ParseChannels reads them; a column beyond them has none.
  std::string profile;
  std::vector<uGlobal::Channel> channelsDevice;
  std::vector<uGlobal::Channel> channelsDiagnosis;
  double activationEnergy = 83.144;         // ΔH in kJ/mol, for the mean kinetic temperature
  std::string activationEnergyText = "83.144";
  // Every profile as the settings keep it (Profile/Name1, Profile/Geraet1, Profile/Diagnose1
  // ...), for the archive's sidecar, which names the settings the job had.
  std::string profileNames[uGlobal::kProfileSlots];
  std::string profileDevice[uGlobal::kProfileSlots];
  std::string profileDiagnosis[uGlobal::kProfileSlots];

  // The channel of value column j (from 0) of a record of that kind; nullptr for none.
  const uGlobal::Channel* ChannelOf(RecordKind kind, std::size_t j) const {
    const auto& channels = kind == RecordKind::kDiagnosis ? channelsDiagnosis : channelsDevice;
    return j < channels.size() ? &channels[j] : nullptr;
  }
};

// The tables' settings of a value of settings, written as the file type filterIndex (1 TXT,
// 2 CSV, 3 the workbook): its separator, decimal character and places, column names, start,
// activation energy, its profiles, and the channels of its profile (ChannelProfile) from them.
TableSettings TableSettingsOf(const uGlobal::Settings& settings, uint8_t filterIndex);

// Sets the channels of the profile named name (blanks around it ignored) from the profiles of
// from; none when no profile is named so (the settings check refuses that before a job).
void SetProfile(TableSettings& settings, const uGlobal::Settings& from, const std::string& name);

// The name of value column j (from 0) of a record of that kind: the (j+1)-th name of the
// kind's column names, without blanks around it, or when that is empty or missing "Wert 1",
// "Wert 2", ... in language (1 German, 2 English, 3 French; any other value: German).
std::string ColumnName(const TableSettings& settings, RecordKind kind, std::size_t j, int32_t language);

// What a job makes of a dump: tables named after name (the output file name the user chose),
// written with settings, their captions in language (1 German, 2 English, 3 French; none for
// another value). Built once per job by the front end; the tables, the report and the
// archive's sidecar take this one value.
struct TableRequest {
  std::string name;
  TableSettings settings;
  int32_t language = 0;
};

}  // namespace uZRControl
