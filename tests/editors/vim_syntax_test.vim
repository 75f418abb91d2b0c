" Run by vim_syntax_test.sh: checks the colours of $MAP_SOURCE against the compiled level
" in $LEVEL_JSON (vellview --json), writes what was wrong and the count to $RESULT.
filetype on
syntax on
execute 'edit ' . fnameescape($MAP_SOURCE)
let s:wrong = []
if &filetype !=# 'vellmap'
  call add(s:wrong, 'filetype is "' . &filetype . '", not vellmap')
endif

function! s:Expect(line, column, group) abort
  let l:found = synIDattr(synID(a:line, a:column, 0), 'name')
  if l:found !=# a:group
    call add(s:wrong, a:line . ':' . a:column . ' ' . string(getline(a:line)[a:column - 1])
          \ . ' is ' . (l:found ==# '' ? 'not coloured' : l:found) . ', not ' . a:group)
  endif
endfunction

" The group of each kind of cell, by Kind (treasure: Kind 2 with Detail 3).
let s:groups = {1: 'vellmapWater', 2: 'vellmapGrass', 3: 'vellmapMountain', 4: 'vellmapDesert',
      \ 5: 'vellmapForest', 6: 'vellmapCityCell', 7: 'vellmapWall', 8: 'vellmapEntrance',
      \ 9: 'vellmapExit', 10: 'vellmapSpecial', 15: 'vellmapKind15', 16: 'vellmapKind16'}

function! s:CheckGrid(header, area) abort
  let l:first = search('^' . a:header . '\s*$', 'w')
  if l:first == 0
    call add(s:wrong, 'no line ' . a:header)
    return
  endif
  for l:row in range(1, 100)
    for l:column in range(1, 100)
      let l:kind = a:area.Kind[l:row - 1][l:column - 1]
      let l:detail = a:area.Detail[l:row - 1][l:column - 1]
      let l:group = l:kind == 2 && l:detail == 3 ? 'vellmapTreasure' : s:groups[l:kind]
      call s:Expect(l:first + l:row, l:column, l:group)
    endfor
  endfor
endfunction

let s:level = json_decode(join(readfile($LEVEL_JSON), "\n"))
for s:area in s:level.SubAreas
  call s:CheckGrid('DEFSUBMAP ' . s:area.SubAreaNumber, s:area)
endfor
call s:CheckGrid('DEFMAP', s:level.MainArea)

" City 1 of the example: DEFCITY 1, NAME and its name, ARMOR and its name, an item line.
for [s:line, s:column, s:group] in [
      \ [1, 1, 'vellmapKeyword'], [1, 9, 'vellmapNumber'],
      \ [2, 1, 'vellmapLineKeyword'], [3, 1, 'vellmapName'], [3, 10, 'vellmapName'],
      \ [4, 1, 'vellmapKeyword'], [5, 1, 'vellmapStoreName'],
      \ [6, 1, 'vellmapItemKeyword'], [6, 6, 'vellmapNumber'], [6, 8, 'vellmapItemName'],
      \ [6, 22, 'vellmapNumber'], [6, 25, 'vellmapNumber'],
      \ [20, 1, 'vellmapKeyword'], [70, 1, 'vellmapLineKeyword'], [70, 11, 'vellmapNumber'],
      \ [373, 1, 'vellmapLineKeyword']]
  call s:Expect(s:line, s:column, s:group)
endfor

" A store block skips every line but ITEM and ENDITEM; a line between blocks that looks
" like a comment is coloured as one.
enew
call setline(1, ['DEFCITY 1', 'MAGIC', 'Runes', '; cheap ones', 'ITEM 1 Orb 5', 'ENDITEM',
      \ 'ENDDEF', '; a note', 'DEFSUBMAP 2', 'AWX$<', 'DEFMAP', 'AWX$<'])
set filetype=vellmap
for [s:line, s:column, s:group] in [
      \ [3, 1, 'vellmapStoreName'], [4, 1, 'vellmapSkipped'], [5, 1, 'vellmapItemKeyword'],
      \ [5, 8, 'vellmapItemName'], [6, 1, 'vellmapKeyword'], [8, 1, 'vellmapComment'],
      \ [10, 1, 'vellmapGrass'], [10, 4, 'vellmapTreasure'], [10, 5, 'vellmapExit'],
      \ [12, 1, 'vellmapEntrance'], [12, 2, 'vellmapWater'], [12, 3, 'vellmapSpecial'],
      \ [12, 4, 'vellmapGrass'], [12, 5, 'vellmapGrass']]
  call s:Expect(s:line, s:column, s:group)
endfor

call writefile(s:wrong[:50] + [len(s:wrong) . ' wrong'], $RESULT)
qall!
