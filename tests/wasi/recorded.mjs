// What each engine reported for each fixture program (support.mjs's TRAPS),
// recorded in Chromium 156, Firefox 153 and WebKitGTK 2.50: the message, and
// the stack pointer and kurz_grow_failed then. The stacks' formats are in
// node.mjs. WebKit appends what it evaluated to a trap's message.
const WEBKIT = " (evaluating 'exports._start()')";
export const RECORDED = {
  chromium: {
    abort: {message: 'unreachable', stackPointer: 1048576, growFailed: false},
    endless: {message: 'unreachable', stackPointer: 1048576, growFailed: false},
    endlessRecursion: {message: 'unreachable', stackPointer: 1048576, growFailed: false},
    stack: {message: 'memory access out of bounds', stackPointer: -1680, growFailed: false},
    engineStack: {message: 'Maximum call stack size exceeded', stackPointer: 1048560, growFailed: false},
    memory: {message: 'unreachable', stackPointer: 1048288, growFailed: true},
    divideByZero: {message: 'divide by zero', stackPointer: 1048576, growFailed: false},
    divideOverflow: {message: 'divide result unrepresentable', stackPointer: 1048576, growFailed: false},
    bounds: {message: 'memory access out of bounds', stackPointer: 1048576, growFailed: false},
    functionPointer: {message: 'function signature mismatch', stackPointer: 1048560, growFailed: false},
    functionIndex: {message: 'table index is out of bounds', stackPointer: 1048560, growFailed: false},
  },
  firefox: {
    abort: {message: 'unreachable executed', stackPointer: 1048576, growFailed: false},
    endless: {message: 'unreachable executed', stackPointer: 1048576, growFailed: false},
    endlessRecursion: {message: 'unreachable executed', stackPointer: 1048576, growFailed: false},
    stack: {message: 'index out of bounds', stackPointer: -1680, growFailed: false},
    engineStack: {message: 'too much recursion', stackPointer: 1048560, growFailed: false},
    memory: {message: 'unreachable executed', stackPointer: 1048288, growFailed: true},
    divideByZero: {message: 'integer divide by zero', stackPointer: 1048576, growFailed: false},
    divideOverflow: {message: 'integer overflow', stackPointer: 1048576, growFailed: false},
    bounds: {message: 'index out of bounds', stackPointer: 1048576, growFailed: false},
    functionPointer: {message: 'indirect call signature mismatch', stackPointer: 1048560, growFailed: false},
    functionIndex: {message: 'index out of bounds', stackPointer: 1048560, growFailed: false},
  },
  webkit: {
    abort: {message: `Unreachable code should not be executed${WEBKIT}`, stackPointer: 1048576, growFailed: false},
    endless: {message: `Unreachable code should not be executed${WEBKIT}`, stackPointer: 1048576, growFailed: false},
    endlessRecursion: {message: `Unreachable code should not be executed${WEBKIT}`, stackPointer: 1048576, growFailed: false},
    stack: {message: `Out of bounds memory access${WEBKIT}`, stackPointer: -1680, growFailed: false},
    engineStack: {message: 'Maximum call stack size exceeded.', stackPointer: 1048560, growFailed: false},
    memory: {message: `Unreachable code should not be executed${WEBKIT}`, stackPointer: 1048288, growFailed: true},
    divideByZero: {message: `Division by zero${WEBKIT}`, stackPointer: 1048576, growFailed: false},
    divideOverflow: {message: `Integer overflow${WEBKIT}`, stackPointer: 1048576, growFailed: false},
    bounds: {message: `Out of bounds memory access${WEBKIT}`, stackPointer: 1048576, growFailed: false},
    functionPointer: {message: `call_indirect to a signature that does not match${WEBKIT}`, stackPointer: 1048560, growFailed: false},
    functionIndex: {message: `Out of bounds call_indirect${WEBKIT}`, stackPointer: 1048560, growFailed: false},
  },
};
