@echo off
rem Builds one program of the course and starts it, by its name or its
rem example code: run inputguard, run C04c (PowerShell: .\run.cmd C04c).
rem cmake\run.cmake does the work and prints the program to start (relative
rem to this folder), or the status to end with (cmd.exe cannot see the status
rem of a command in for /f).
setlocal
set "answer="
for /f "usebackq delims=" %%a in (`cmake -P "%~dp0cmake\run.cmake" -- %*`) do set "answer=%%a"
if not defined answer exit /b 1
if "%answer%"=="1" exit /b 1
if "%answer%"=="2" exit /b 2
"%~dp0%answer:/=\%"
exit /b %errorlevel%
