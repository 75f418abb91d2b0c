" Map sources of vellmake (LEV1.MAP and the like). Other programs name their files .map
" too: a map source is told by its name or by its first line, one of the top-level
" commands.
autocmd BufNewFile,BufRead *.map,*.MAP
      \ if expand('<afile>:t') =~? '^lev\d*\.map$'
      \   || getline(1) =~? '^\s*\%(defcity\|defsubmap\|defmap\|enddef\|halt\)\%([ \t;]\|$\)'
      \ | set filetype=vellmap | endif
