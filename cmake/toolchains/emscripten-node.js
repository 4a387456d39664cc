// Runs before a program built for node (see emscripten.cmake). V8 first
// compiles WebAssembly quickly and plainly and puts a function's optimised
// code to use only at its next call; a lesson that spends seconds in one
// call (commondivisor 1 2147483647) would run all of it unoptimised, at a
// quarter of the native speed. So every function is optimised at once,
// which costs about 20 ms at the start.
require('v8').setFlagsFromString('--no-liftoff');
