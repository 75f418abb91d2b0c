" Vim syntax file for the map sources of vellmake.
"
" Colours only: what a line means is for `vellmake --check` and the language server to
" say. The keywords, numbers and names of the city blocks; lines a store block skips,
" and lines between blocks that look like comments (a map source has none), as
" comments; and every glyph of a grid coloured by the kind of cell it gives in its kind
" of area, so the drawing shows as a map.

if exists('b:current_syntax')
  finish
endif

syntax case ignore
syntax sync fromstart

" A command word ends at a blank, a tab, a ";" or the end of the line.
let s:end = '\%([ \t;]\|$\)'

" Between the blocks.
execute 'syntax match vellmapComment /^\s*\%(;\|#\|\/\/\|--\|rem' . s:end . '\).*$/'
execute 'syntax match vellmapKeyword /^\s*\zs\%(enddef\|halt\)\ze' . s:end . '/'
syntax match vellmapNumber /\%(^\|[ \t;]\)\zs[+-]\=\%(\d\+\|\$\x\+\)\ze\%([ \t;]\|$\)/ contained

" City blocks: DEFCITY n up to ENDDEF, with store blocks up to ENDITEM.
execute 'syntax region vellmapCity matchgroup=vellmapKeyword start=/^\s*\zsdefcity\ze' . s:end
      \ . '/ end=/^\s*\zsenddef\ze' . s:end . '/ contains=vellmapNumberLine,vellmapCityKeyword,'
      \ . 'vellmapNameLine,vellmapStore'
syntax match vellmapNumberLine /\%(defcity\|defsubmap\)\@<=.*$/ contained contains=vellmapNumber
execute 'syntax match vellmapCityKeyword /^\s*\zs\%(bank\)\ze' . s:end . '/ contained'
" The line after NAME and after BAR is a name, whatever it holds.
syntax match vellmapNameLine /^\s*\%(name\|bar\)\%([ \t;].*\)\=$/ contained
      \ contains=vellmapLineKeyword nextgroup=vellmapName skipnl
syntax match vellmapLineKeyword /^\s*\zs\a\+/ contained
syntax match vellmapName /^.*$/ contained
execute 'syntax region vellmapStore matchgroup=vellmapKeyword start=/^\s*\zs\%(magic\|armor\|weapon\|equip\)\ze'
      \ . s:end . '/ end=/^\s*\zsenditem\ze' . s:end . '/ contained contains=vellmapSkipped,vellmapStoreName,vellmapItem'
execute 'syntax match vellmapSkipped /^\%(\s*\%(item\|enditem\)' . s:end . '\)\@!.*$/ contained'
syntax match vellmapStoreName /\%(\%(magic\|armor\|weapon\|equip\)\%([ \t;].*\)\=\n\)\@<=.*$/ contained
execute 'syntax match vellmapItem /^\s*item' . s:end . '.*$/ contained contains=vellmapItemKeyword,vellmapItemName,vellmapNumber'
syntax match vellmapItemKeyword /^\s*\zsitem/ contained
syntax match vellmapItemName /\%(^\s*item[ \t;]\+[^ \t;]\+[ \t;]\+\)\@<=[^ \t;]\+/ contained

" Grid blocks: the 100 lines after DEFSUBMAP n or DEFMAP, up to the next line that begins
" with a top-level command.
let s:grid_end = 'end=/^\ze\s*\%(defcity\|defsubmap\|defmap\|enddef\|halt\)' . s:end . '/'
syntax match vellmapSubAreaLine /^\s*defsubmap\%([ \t;].*\)\=$/
      \ contains=vellmapLineKeyword,vellmapNumberLine nextgroup=vellmapSubArea skipnl
syntax match vellmapMainAreaLine /^\s*defmap\%([ \t;].*\)\=$/
      \ contains=vellmapLineKeyword nextgroup=vellmapMainArea skipnl
execute 'syntax region vellmapSubArea start=/^/ ' . s:grid_end . ' contained contains=@vellmapSubGlyphs'
execute 'syntax region vellmapMainArea start=/^/ ' . s:grid_end . ' contained contains=@vellmapMainGlyphs'

" The glyphs, by the kind of cell they give. Every byte not listed is grass.
syntax match vellmapGrass /./ contained
syntax match vellmapWater /w\+/ contained
syntax match vellmapMountain /m\+/ contained
syntax match vellmapDesert /d\+/ contained
syntax match vellmapForest /f\+/ contained
syntax match vellmapCityCell /[1-9]/ contained
syntax match vellmapWall /#\+/ contained
syntax match vellmapSpecial /[xyz!@]/ contained
syntax match vellmapKind15 /)\+/ contained
syntax match vellmapKind16 /(\+/ contained
syntax match vellmapTreasure /\$/ contained
syntax match vellmapExit /</ contained
syntax match vellmapEntrance /[abc]/ contained
syntax cluster vellmapGlyphs contains=vellmapGrass,vellmapWater,vellmapMountain,vellmapDesert,vellmapForest,vellmapCityCell,vellmapWall,vellmapSpecial,vellmapKind15,vellmapKind16
syntax cluster vellmapSubGlyphs contains=@vellmapGlyphs,vellmapTreasure,vellmapExit
syntax cluster vellmapMainGlyphs contains=@vellmapGlyphs,vellmapEntrance

" The colours of the kinds, those of vellview's pictures; the words as every
" colour scheme shows them.
highlight default link vellmapKeyword Keyword
highlight default link vellmapCityKeyword Keyword
highlight default link vellmapLineKeyword Keyword
highlight default link vellmapItemKeyword Keyword
highlight default link vellmapNumber Number
highlight default link vellmapName String
highlight default link vellmapStoreName String
highlight default link vellmapItemName String
highlight default link vellmapComment Comment
highlight default link vellmapSkipped Comment
highlight default vellmapWater    ctermfg=White ctermbg=DarkBlue    guifg=#ffffff guibg=#285ac8
highlight default vellmapGrass    ctermfg=DarkGreen ctermbg=Green   guifg=#3c7a2c guibg=#64aa46
highlight default vellmapMountain ctermfg=Black ctermbg=Gray        guifg=#000000 guibg=#82786e
highlight default vellmapDesert   ctermfg=Black ctermbg=DarkYellow  guifg=#000000 guibg=#e6c878
highlight default vellmapForest   ctermfg=White ctermbg=DarkGreen   guifg=#ffffff guibg=#146428
highlight default vellmapCityCell ctermfg=White ctermbg=DarkRed     guifg=#ffffff guibg=#dc1e1e
highlight default vellmapWall     ctermfg=White ctermbg=DarkGray    guifg=#ffffff guibg=#323232
highlight default vellmapEntrance ctermfg=White ctermbg=Red         guifg=#000000 guibg=#fa8c00
highlight default vellmapExit     ctermfg=White ctermbg=DarkMagenta guifg=#ffffff guibg=#c800c8
highlight default vellmapSpecial  ctermfg=Black ctermbg=Yellow      guifg=#000000 guibg=#ffe600
highlight default vellmapKind15   ctermfg=Black ctermbg=Cyan        guifg=#000000 guibg=#00c8c8
highlight default vellmapKind16   ctermfg=White ctermbg=DarkCyan    guifg=#ffffff guibg=#0078a0
highlight default vellmapTreasure ctermfg=Yellow ctermbg=DarkGreen cterm=bold guifg=#ffe600 guibg=#64aa46 gui=bold

let b:current_syntax = 'vellmap'
