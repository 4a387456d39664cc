@echo off
rem Builds one program of the course and starts it, by its name or its
rem example code: run inputguard, run C04c (PowerShell: .\run.cmd C04c);
rem run --kontrola C04c builds it with the compiler's checks.
rem cmake\run.cmake does the work and prints the program to start (relative
rem to this folder), or the status to end with (cmd.exe cannot see the status
rem of a command in for /f). Without CMake it says what to install, and
rem ends with 2, as run does.
setlocal
set "cmake_found="
rem Where cmd.exe would find cmake, by the endings a program has.
for %%c in (cmake.exe cmake.com cmake.bat cmake.cmd) do if not "%%~$PATH:c"=="" set "cmake_found=1"
if not defined cmake_found (
  >&2 echo Jak nainstalovat CMake a prekladac C++, popisuje cast "Prvni kroky" v souboru README.md.
  >&2 echo Chybi CMake: prikaz cmake se nenasel.
  exit /b 2
)
set "answer="
for /f "usebackq delims=" %%a in (`cmake -P "%~dp0cmake\run.cmake" -- %*`) do set "answer=%%a"
if not defined answer exit /b 1
if "%answer%"=="1" exit /b 1
if "%answer%"=="2" exit /b 2
if "%~1"=="--kontrola" goto checked
"%~dp0%answer:/=\%"
exit /b %errorlevel%

rem After a checked run, the checks' reports and the error named.
:checked
"%~dp0%answer:/=\%"
set "status=%errorlevel%"
rem call: cmake may be a script (a batch file) that would not return.
call cmake -P "%~dp0cmake\run.cmake" -- --checked-report %status%
exit /b %status%
