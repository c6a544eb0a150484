//# allFunctionsCalledOnLoad
// (Put first in the core's JavaScript glue.) The line above tells the browser that the start
// calls nearly every function of this file: it compiles them all as the file streams in, on
// another thread, instead of one by one on the page's thread at their first call.
