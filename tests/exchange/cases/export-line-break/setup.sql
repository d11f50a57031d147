INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (1, 'B-1', 'a' || char(13) || char(10) || 'b', 0)
