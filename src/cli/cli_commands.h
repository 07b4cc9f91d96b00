#pragma once
// What each subcommand runs; each returns the process's exit status. The table of
// subcommands in command_table.cpp names them.
namespace arkelon::cli {

class CliContext;

int runCreate(CliContext& context);
int runAdd(CliContext& context);
int runList(CliContext& context);
int runExtract(CliContext& context);
int runRestore(CliContext& context);
int runSync(CliContext& context);
int runStat(CliContext& context);
int runVerify(CliContext& context);
int runLog(CliContext& context);
int runEncrypt(CliContext& context);
int runDecrypt(CliContext& context);
int runFind(CliContext& context);
int runLoad(CliContext& context);
int runImport(CliContext& context);
int runShare(CliContext& context);
int runSchedule(CliContext& context);
int runReport(CliContext& context);
int runUpload(CliContext& context);
int runBackup(CliContext& context);
int runScan(CliContext& context);

}  // namespace arkelon::cli
